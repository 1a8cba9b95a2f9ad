/*
 * Shows one parameter's text and changes the value by wheel or by typing, in both cases through
 * the model, so no copy of the value is kept here. A double click puts a line edit over the field;
 * its key and focus events pass through eventFilter, which ends the edit by way of finishEditing.
 * m_editor is non-null just while an edit is open, and painting and starting an edit both depend
 * on that.
 */
#include "FxValueField.h"

#include "FxParamModel.h"
#include "FxStyle.h"
#include "SkinColours.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

FxValueField::FxValueField(FxParamModel &model, uint16_t id, QWidget *parent)
    : QWidget(parent), m_model(model), m_id(id), m_accent(SkinColours::kAccentBright)
{
    m_model.repaintOnChange(this, m_id);
}

QString FxValueField::text() const
{
    return m_model.text(m_id);
}

void FxValueField::setAccent(const QColor &accent)
{
    m_accent = accent;
    update();
}

void FxValueField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FxStyle::paintWell(p, rect());
    // The open line edit covers the whole field, so the text beneath it is not drawn.
    if (m_editor)
        return;
    p.setFont(FxStyle::captionFont(10, false));
    p.setPen(m_accent);
    p.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignCenter, text());
}

void FxValueField::mouseDoubleClickEvent(QMouseEvent *)
{
    startEditing();
}

void FxValueField::wheelEvent(QWheelEvent *event)
{
    // Touchpads and smooth wheels send parts of a notch: they add up.
    const int notches = m_wheel.add(event->angleDelta().y());
    if (notches != 0)
        m_model.setValue(m_id, m_model.value(m_id) + notches);
    event->accept();
}

void FxValueField::startEditing()
{
    if (m_editor)
        return;
    m_editor = new QLineEdit(text(), this);
    m_editor->setObjectName(QStringLiteral("valueEditor"));
    m_editor->setGeometry(rect());
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFont(FxStyle::captionFont(10, false));
    m_editor->setStyleSheet(
        QStringLiteral(
            "QLineEdit { background: black; color: white; selection-background-color: %1; }")
            .arg(SkinColours::kAccent.name()));
    m_editor->selectAll();
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    update();
}

bool FxValueField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                finishEditing(true);
                // Returning true stops the key here, so the line edit does not act on it as well.
                return true;
            }
            if (key == Qt::Key_Escape) {
                finishEditing(false);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            finishEditing(false);
            // Returning false lets the line edit handle its own loss of focus; it still exists,
            // because its deletion is deferred.
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FxValueField::finishEditing(bool accept)
{
    if (!m_editor)
        return;
    QLineEdit *editor = m_editor;
    // Cleared before the steps below: hiding a focused editor can take its focus away, and a
    // nested call then returns at the check above.
    m_editor = nullptr;
    editor->removeEventFilter(this);
    // A text the device does not take leaves the value as it was.
    if (accept)
        m_model.setText(m_id, editor->text());
    editor->hide();
    // Deferred because this can run while Qt is still delivering an event to the editor.
    editor->deleteLater();
    update();
}
