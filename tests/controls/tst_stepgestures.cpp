// The wheel and key gestures that step the dial, the fader and the text
// slider, run against all three with the same tables: whole notches out of
// small high-resolution deltas, the ends of the range, the way an upright
// fader turns them around, and what each control leaves to its parent.

#include "controls/CDial.h"
#include "controls/FaderController.h"
#include "controls/TextSliderController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <climits>

namespace {

enum class Kind {
    kDial,
    kFader,
    kUprightFader, // maximum at the bottom
    kTextSlider,
};

struct KindName {
    Kind kind;
    const char *name;
};

constexpr KindName kKinds[] = {
    {Kind::kDial, "dial"},
    {Kind::kFader, "fader"},
    {Kind::kUprightFader, "upright fader"},
    {Kind::kTextSlider, "text slider"},
};

// Where a wheel event that moves nothing comes from.
enum class Idle {
    kOutside,  // the pointer is beside the control
    kSideways, // a horizontal wheel
    kDisabled, // the control is disabled
};

// The window records the keys its controls pass on.
class KeyCatcher : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        keys.append(event->key());
        event->accept();
    }
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Idle)

class TestStepGestures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wheelSteps_data();
    void wheelSteps();
    void wheelThatDoesNotStep_data();
    void wheelThatDoesNotStep();
    void keys_data();
    void keys();

private:
    QWidget *make(Kind kind, int minimum, int maximum, int value);
    static int valueOf(QWidget *control);
    static bool sendWheel(QWidget *control, QPoint position, QPoint delta);

    KeyCatcher *m_window = nullptr;
};

void TestStepGestures::init()
{
    m_window = new KeyCatcher;
    m_window->resize(200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestStepGestures::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

QWidget *TestStepGestures::make(Kind kind, int minimum, int maximum, int value)
{
    QWidget *control = nullptr;
    switch (kind) {
    case Kind::kDial: {
        auto *dial = new CDial(m_window);
        dial->setGeometry(10, 10, 28, 28);
        dial->setRange(minimum, maximum);
        dial->setValue(value);
        control = dial;
        break;
    }
    case Kind::kFader:
    case Kind::kUprightFader: {
        auto *fader = new FaderController(m_window, QRect(10, 10, 16, 163), QString(), QString());
        fader->setInverted(kind == Kind::kFader);
        fader->setLocalRange(minimum, maximum);
        fader->setValue(value);
        control = fader;
        break;
    }
    case Kind::kTextSlider: {
        auto *field = new TextSliderController(m_window, QRect(10, 10, 48, 10));
        field->setLocalRange(minimum, maximum);
        field->setValue(value);
        control = field;
        break;
    }
    }
    control->show();
    return control;
}

int TestStepGestures::valueOf(QWidget *control)
{
    if (auto *dial = qobject_cast<CDial *>(control))
        return dial->value();
    if (auto *fader = qobject_cast<FaderController *>(control))
        return fader->value();
    return qobject_cast<TextSliderController *>(control)->value();
}

bool TestStepGestures::sendWheel(QWidget *control, QPoint position, QPoint delta)
{
    QWheelEvent event(QPointF(position), QPointF(control->mapToGlobal(position)), QPoint(), delta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
    return event.isAccepted();
}

void TestStepGestures::wheelSteps_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("start");
    // Deltas as they raise the value; an upright fader gets them turned round.
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("expected");

    struct Case {
        const char *name;
        int start;
        QList<int> deltas;
        int expected;
    };
    const Case cases[] = {
        {"one notch", 50, {120}, 51},
        {"one notch back", 50, {-120}, 49},
        {"three of 40 make a notch", 50, {40, 40, 40}, 51},
        {"two of 40 are not yet one", 50, {40, 40}, 50},
        {"remainder carries", 50, {100, 100, 100}, 52},
        {"turning back uses up the remainder", 50, {100, 100, -80}, 51},
        {"fast turn", 50, {1200}, 60},
        {"stops at the maximum", 126, {360}, 127},
        {"stops at the minimum", 1, {-360}, 0},
        {"a huge delta stops at the maximum", 100, {INT_MAX}, 127},
        {"a huge delta back stops at the minimum", 100, {-INT_MAX}, 0},
    };
    for (const KindName &kind : kKinds) {
        const int direction = kind.kind == Kind::kUprightFader ? -1 : 1;
        for (const Case &c : cases) {
            QList<int> deltas;
            for (int delta : c.deltas)
                deltas.append(direction * delta);
            QTest::addRow("%s: %s", kind.name, c.name)
                << kind.kind << c.start << deltas << c.expected;
        }
    }
}

void TestStepGestures::wheelSteps()
{
    QFETCH(Kind, kind);
    QFETCH(int, start);
    QFETCH(QList<int>, deltas);
    QFETCH(int, expected);
    QWidget *control = make(kind, 0, 127, start);
    const QPoint inside(5, 5);
    for (int delta : deltas)
        QVERIFY(sendWheel(control, inside, QPoint(0, delta)));
    QCOMPARE(valueOf(control), expected);
    QVERIFY(control->hasFocus());
}

void TestStepGestures::wheelThatDoesNotStep_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Idle>("idle");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("focus");

    for (const KindName &kind : kKinds) {
        // The dial takes the focus from any wheel event it gets; the fader
        // and the text slider only from those over them.
        const bool dial = kind.kind == Kind::kDial;
        QTest::addRow("%s: outside", kind.name) << kind.kind << Idle::kOutside << true << dial;
        QTest::addRow("%s: sideways", kind.name) << kind.kind << Idle::kSideways << true << true;
        QTest::addRow("%s: disabled", kind.name) << kind.kind << Idle::kDisabled << false << false;
    }
}

void TestStepGestures::wheelThatDoesNotStep()
{
    QFETCH(Kind, kind);
    QFETCH(Idle, idle);
    QFETCH(bool, accepted);
    QFETCH(bool, focus);
    QWidget *control = make(kind, 0, 127, 50);
    control->setEnabled(idle != Idle::kDisabled);
    const QPoint position = idle == Idle::kOutside ? QPoint(-4, -4) : QPoint(5, 5);
    const QPoint delta = idle == Idle::kSideways ? QPoint(360, 0) : QPoint(0, 360);
    if (idle == Idle::kDisabled) {
        // A disabled control never sees the event; the toolkit holds it back.
        sendWheel(control, position, delta);
    } else {
        QCOMPARE(sendWheel(control, position, delta), accepted);
    }
    QCOMPARE(valueOf(control), 50);
    QCOMPARE(control->hasFocus(), focus);
    // Nothing was kept back for the next notch either.
    control->setEnabled(true);
    QVERIFY(sendWheel(control, QPoint(5, 5), QPoint(0, kind == Kind::kUprightFader ? -120 : 120)));
    QCOMPARE(valueOf(control), 51);
}

void TestStepGestures::keys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // false: the control passes the key on to its parent.
    QTest::addColumn<bool>("taken");

    for (const KindName &kind : kKinds) {
        const bool upright = kind.kind == Kind::kUprightFader;
        const bool dial = kind.kind == Kind::kDial;
        const int up = upright ? Qt::Key_Down : Qt::Key_Up;
        const int down = upright ? Qt::Key_Up : Qt::Key_Down;
        const int pageUp = upright ? Qt::Key_PageDown : Qt::Key_PageUp;
        const int pageDown = upright ? Qt::Key_PageUp : Qt::Key_PageDown;
        auto row = [&kind](const char *name, int key, int maximum, int start, int expected,
                           bool taken) {
            QTest::addRow("%s: %s", kind.name, name)
                << kind.kind << key << maximum << start << expected << taken;
        };
        row("up", up, 127, 50, 51, true);
        row("down", down, 127, 50, 49, true);
        row("page up", pageUp, 127, 50, 60, true);
        row("page down", pageDown, 127, 50, 40, true);
        row("page up stops at the maximum", pageUp, 127, 120, 127, true);
        row("page down stops at the minimum", pageDown, 127, 5, 0, true);
        row("page up stops at the top of int", pageUp, INT_MAX, INT_MAX - 5, INT_MAX, true);
        // Only the dial turns with Left and Right.
        row("right", Qt::Key_Right, 127, 50, dial ? 51 : 50, dial);
        row("left", Qt::Key_Left, 127, 50, dial ? 49 : 50, dial);
        // Home and End: the lowest and the highest value, whichever way up.
        row("home", Qt::Key_Home, 127, 50, 0, true);
        row("end", Qt::Key_End, 127, 50, 127, true);
        row("letter", Qt::Key_A, 127, 50, 50, false);
    }
}

void TestStepGestures::keys()
{
    QFETCH(Kind, kind);
    QFETCH(int, key);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, expected);
    QFETCH(bool, taken);
    QWidget *control = make(kind, 0, maximum, start);
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key));
    QCOMPARE(valueOf(control), expected);
    QCOMPARE(m_window->keys.contains(key), !taken);
}

QTEST_MAIN(TestStepGestures)
#include "tst_stepgestures.moc"
