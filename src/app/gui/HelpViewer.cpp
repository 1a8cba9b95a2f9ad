/*
 * Joins a contents list, a text browser and a search field over one ManualChapters, where row i of
 * the list is chapter i. Navigation runs through the browser: showChapter(), links and the history
 * change its source, and sourceChanged then brings the list and the window title into line. Search
 * has two levels: typing filters the list, and Return steps through the hits in the text with
 * findNext().
 */
#include "app/HelpViewer.h"

#include "app/ManualBrowser.h"
#include "app/SharedFonts.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Room for the window manager's frame, which is known only once the window is
// shown: title bar and borders.
constexpr QSize kFrameAllowance(16, 40);
// The main window's own title bar, the tool area.
constexpr int kMainToolBarRows = 28;

} // namespace

HelpViewer::HelpViewer(QWidget *parent, const QLocale &locale)
    : QWidget(parent, Qt::Window), m_chapters(locale)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_StyledBackground);
    resize(kPreferredSize);
    buildWindow();
}

void HelpViewer::buildWindow()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ManualBar"));
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("ManualBack"));
    m_back->setText(tr("Back"));
    m_back->setToolTip(tr("Back (Alt+Left)"));
    // Nothing has been visited yet; the browser's backwardAvailable and forwardAvailable signals
    // switch the two keys from here on.
    m_back->setEnabled(false);
    m_forward = new QToolButton(bar);
    m_forward->setObjectName(QStringLiteral("ManualForward"));
    m_forward->setText(tr("Forward"));
    m_forward->setToolTip(tr("Forward (Alt+Right)"));
    m_forward->setEnabled(false);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("ManualSearch"));
    m_search->setPlaceholderText(tr("Search the manual (Ctrl+F)"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search the manual"));
    m_searchResult = new QLabel(bar);
    m_searchResult->setObjectName(QStringLiteral("ManualSearchResult"));
    for (QWidget *caption : {static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_forward),
                             static_cast<QWidget *>(m_searchResult)})
        caption->setFont(SharedFonts::bold10());
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 4, 6, 4);
    barLayout->addWidget(m_back);
    barLayout->addWidget(m_forward);
    barLayout->addSpacing(12);
    barLayout->addWidget(m_search, 1);
    barLayout->addWidget(m_searchResult);

    m_contents = new QListWidget(this);
    m_contents->setObjectName(QStringLiteral("ManualContents"));
    m_contents->setAccessibleName(tr("Contents"));
    m_contents->setFont(SharedFonts::bold10());
    // A title longer than the list is wide takes a second line.
    m_contents->setWordWrap(true);
    m_contents->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows must be added in chapter order, since the click, search and selection code uses a row
    // number as a chapter index.
    for (const ManualChapters::Chapter &chapter : m_chapters.chapters())
        m_contents->addItem(chapter.title);
    m_browser = new ManualBrowser(this);
    m_browser->setObjectName(QStringLiteral("ManualText"));
    m_browser->setOpenExternalLinks(true);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    // Only the page grows with the window; the contents list keeps its width.
    splitter->setStretchFactor(1, 1);
    // The page takes the manual's widest pictures (ManualBrowser::kMaxPictureWidth
    // and the page margins) beside its vertical scroll bar.
    splitter->setSizes({220, 760});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::slotSourceChanged);
    // Activation covers Return on a row, the next connection a plain click. Where the desktop
    // activates on a single click both run, and the second finds the source already set.
    connect(m_contents, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        showChapter(m_chapters.chapters().value(m_contents->row(item)).id);
    });
    connect(m_contents, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        showChapter(m_chapters.chapters().value(m_contents->row(item)).id);
    });
    // textEdited follows the user's changes only, not a setText() from code.
    connect(m_search, &QLineEdit::textEdited, this, &HelpViewer::slotSearchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpViewer::slotSearch);

    const auto shortcut = [this](const QKeySequence &keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { m_browser->backward(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { m_browser->forward(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void HelpViewer::showChapter(const QString &id)
{
    int index = m_chapters.indexOf(id);
    if (index < 0)
        index = 0;
    // With no chapters at all, index 0 fails this test and the window still opens, without a page.
    if (index < m_chapters.chapters().size()) {
        const QUrl url = m_chapters.chapters()[index].url;
        // Setting the same source again would scroll the page back to its top, so the chapter
        // being read keeps its place.
        if (m_browser->source() != url)
            m_browser->setSource(url, QTextDocument::MarkdownResource);
    }
    if (!m_placed)
        placeOnScreen();
    show();
    // show() alone leaves a minimised window minimised.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void HelpViewer::placeOnScreen()
{
    // Opened for the first time: as large as the screen allows, over the main
    // window below its tool bar (the window stays above the main window, whose
    // close, view and help keys stay reachable where the screen has the room)
    // and whole on its screen, so that no window manager puts the bottom rows
    // or the scroll bar out of reach.
    m_placed = true;
    // Without a parent the viewer is centred on its own screen.
    const QWidget *mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = mainWindow ? mainWindow->screen() : this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    resize(kPreferredSize.boundedTo(area.size() - kFrameAllowance));
    // Works on the outer frame, not the contents. On a free area of 1920 x 1040 the window keeps
    // 980 x 720 and the frame counts as 996 x 760; on 800 x 600 the window shrinks to 784 x 560
    // and its frame fills the area.
    QRect frame(QPoint(), size() + kFrameAllowance);
    frame.moveCenter(area.center());
    if (mainWindow && mainWindow->isVisible()) {
        const QRect main = mainWindow->frameGeometry();
        frame.moveCenter(main.center());
        frame.moveTop(main.top() + kMainToolBarRows);
    }
    // right() and bottom() name the last pixel inside, hence the + 1. With a 1040-row area and a
    // 760-row frame, the top may be at most 280: a main window at row 500 asks for 528 and gets
    // 280. The size limit above is what keeps the upper bound from falling below the lower one.
    frame.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
    frame.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
    move(frame.topLeft());
}

QString HelpViewer::currentChapter() const
{
    // A source that is no chapter gives index -1, for which value() returns an empty chapter and
    // so an empty id.
    return m_chapters.chapters().value(m_chapters.indexOfUrl(m_browser->source())).id;
}

void HelpViewer::slotSourceChanged(const QUrl &url)
{
    const int index = m_chapters.indexOfUrl(url);
    // Row -1 clears the selection. Changing the row here loads nothing, since only clicks and
    // activation are connected to showChapter().
    m_contents->setCurrentRow(index);
    const QString title = tr("ctrlDesk KX460 Manual");
    setWindowTitle(index < 0 ? title
                             : title + QStringLiteral(" - ") + m_chapters.chapters()[index].title);
}

void HelpViewer::slotSearchEdited(const QString &words)
{
    // The contents list keeps the chapters that hold the words.
    const QList<int> found = m_chapters.matching(words);
    // Blank text shows every row again. If the words are in chapters 2 and 5, only those rows stay
    // and the label counts 2.
    for (int i = 0; i < m_contents->count(); ++i)
        m_contents->item(i)->setHidden(!words.trimmed().isEmpty() && !found.contains(i));
    m_searchResult->setText(words.trimmed().isEmpty() ? QString()
                                                      : tr("Chapters: %1").arg(found.size()));
}

void HelpViewer::slotSearch()
{
    if (!findNext(m_search->text()))
        m_searchResult->setText(tr("Not found"));
}

bool HelpViewer::findNext(const QString &words)
{
    const QString wanted = words.trimmed();
    const QList<int> found = m_chapters.matching(wanted);
    if (found.isEmpty())
        return false;
    // The browser searches from its cursor and selects the hit, so repeated calls step through the
    // chapter before moving on.
    if (m_browser->find(wanted))
        return true;
    // On to the next chapter that holds it, round to the first.
    const int current = m_chapters.indexOfUrl(m_browser->source());
    // Takes the first hit after the current chapter, which relies on ascending indices. With hits
    // in 1, 4 and 7, chapter 4 leads to 7, and 7 wraps to 1.
    int next = found.first();
    for (int index : found) {
        if (index > current) {
            next = index;
            break;
        }
    }
    showChapter(m_chapters.chapters()[next].id);
    // Needed when the only chapter with a hit is the current one: its source is not set again, so
    // the cursor would stay behind the last hit.
    m_browser->moveCursor(QTextCursor::Start);
    return m_browser->find(wanted);
}
