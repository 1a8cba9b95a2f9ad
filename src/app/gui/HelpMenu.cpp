#include "app/HelpMenu.h"

#include "app/HelpViewer.h"
#include "app/ManualChapters.h"
#include "app/SharedFonts.h"
#include "app/ToolArea.h"
#include "controls/CMenuStyle.h"
#include "controls/MenuKeyboard.h"
#include "controls/PushButtonController.h"

#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>

namespace {

// The menu key and Shift+F10 on the focused help key: the keyboard's right
// click, which Qt does not turn into a context menu on every platform.
class MenuKeyFilter : public QObject
{
public:
    MenuKeyFilter(ToolArea *toolArea, QObject *key) : QObject(key), m_toolArea(toolArea) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (!menuKey && !shiftF10)
            return QObject::eventFilter(watched, event);
        HelpMenu::open(m_toolArea, true);
        return true;
    }

private:
    ToolArea *m_toolArea;
};

} // namespace

HelpMenu::HelpMenu(ToolArea *toolArea, QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("HelpMenu"));
    auto *style = new CMenuStyle;
    style->setParent(this);
    setStyle(style);
    setFont(SharedFonts::expanded8());

    const QString here = toolArea->chapterForActiveWindow();
    const auto chapter = [toolArea](const QString &id) {
        return [toolArea, id] { toolArea->showManualChapter(id); };
    };
    QAction *view =
        addAction(tr("Help for This &View") + QStringLiteral("\tF1"), this, chapter(here));
    view->setObjectName(QStringLiteral("HelpForThisView"));
    // Chapters the manual may lack are left out rather than shown dead.
    const ManualChapters chapters =
        toolArea->helpViewer() ? toolArea->helpViewer()->chapters() : ManualChapters();
    const struct {
        const char *name;
        const char *text;
        const char *id;
    } kChapters[] = {
        {"KeyboardHelp", QT_TR_NOOP("&Keyboard and Screen Readers"), "keyboard"},
        {"TroubleshootingHelp", QT_TR_NOOP("&Troubleshooting"), "troubleshooting"},
    };
    for (const auto &entry : kChapters) {
        if (chapters.indexOf(QLatin1String(entry.id)) < 0)
            continue;
        QAction *action = addAction(tr(entry.text), this, chapter(QLatin1String(entry.id)));
        action->setObjectName(QLatin1String(entry.name));
    }
    addSeparator();
    // What a click on the help key does: the PDF in the desktop's viewer (the
    // manual inside the editor where there is none).
    QAction *pdf = addAction(tr("&Manual (PDF)"), toolArea, &ToolArea::slotQuestionButtonClicked);
    pdf->setObjectName(QStringLiteral("PdfManual"));
}

void HelpMenu::attach(ToolArea *toolArea)
{
    PushButtonController *key = toolArea->helpButton();
    key->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(key, &QWidget::customContextMenuRequested, toolArea,
            [toolArea] { open(toolArea, false); });
    key->installEventFilter(new MenuKeyFilter(toolArea, key));
    auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), toolArea);
    shortcut->setObjectName(QStringLiteral("HelpMenuShortcut"));
    connect(shortcut, &QShortcut::activated, toolArea, [toolArea] { open(toolArea, true); });
}

void HelpMenu::open(ToolArea *toolArea, bool byKeyboard)
{
    PushButtonController *key = toolArea->helpButton();
    auto *menu = new HelpMenu(toolArea, toolArea);
    MenuKeyboard::prepare(menu, byKeyboard);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Under the key, as the file menu opens under its own.
    menu->popup(toolArea->mapToGlobal(QPoint(key->x() + 1, key->geometry().bottom() + 1)));
}
