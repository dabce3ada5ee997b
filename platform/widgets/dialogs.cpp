// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialogs.h"

#include "desktop/announcer.h"
#include "desktop/narration.h"
#include "widgets/latinkey.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {

QString g_title;

struct BoxButton {
    QString caption;
    ModalResult result;
};

void centreOnScreen(QWidget* w)
{
    w->adjustSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// The window a box belongs to: it stays above it. A box opened over another
// box belongs to that one.
QWidget* owner()
{
    if (QWidget* box = QApplication::activeModalWidget())
        return box;
    return QApplication::activeWindow();
}

// The letter after the ampersand of a caption, upper case; null for none.
QChar accessLetter(const QString& caption)
{
    const qsizetype at = caption.indexOf(u'&');
    return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toUpper() : QChar();
}

// A box with a row of buttons. Escape chooses the escape button; closing the
// window chooses Cancel, also where no button says so. Its title bar has only
// the close button: a box that could be minimised would leave the window it
// blocks with nothing to answer. It is of one size, with the thin frame of a
// box that cannot grow on Windows.
class ButtonBox : public QDialog {
public:
    ButtonBox(const QString& title, QStyle::StandardPixmap icon, QWidget* content, const QList<BoxButton>& buttons,
              ModalResult escapeResult)
        : QDialog(owner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint),
          escape_(escapeResult)
    {
        setWindowTitle(title);
        setModal(true);
        // A box looks like the window it belongs to, whatever the desktop's theme.
        if (parentWidget())
            setPalette(parentWidget()->palette());
        auto* top = new QHBoxLayout;
        if (icon != QStyle::SP_CustomBase) {
            auto* iconLabel = new QLabel;
            iconLabel->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
            iconLabel->setAlignment(Qt::AlignTop);
            top->addWidget(iconLabel);
        }
        top->addWidget(content, 1);
        auto* row = new QHBoxLayout;
        row->addStretch();
        for (const BoxButton& button : buttons) {
            auto* b = new QPushButton(button.caption);
            const ModalResult r = button.result;
            connect(b, &QPushButton::clicked, this, [this, r] { finish(r); });
            row->addWidget(b);
            if (buttons_.isEmpty())
                b->setDefault(true);
            buttons_.append(b);
        }
        row->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addLayout(row);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    ModalResult run(QWidget* focus)
    {
        centreOnScreen(this);
        (focus ? focus : buttons_.first())->setFocus();
        exec();
        // Qt 6.4's page platform leaves no window active once a box closes:
        // the window it blocked takes the keyboard back, as on a desktop.
        if (parentWidget() && QGuiApplication::platformName() == QStringLiteral("wasm"))
            parentWidget()->activateWindow();
        return result_;
    }

protected:
    bool event(QEvent* e) override
    {
        // A box opened as another closes gets its focus before it is the
        // active window, and a screen reader heard nothing: the focus is told
        // again once the box is active.
        if (e->type() == QEvent::WindowActivate && QAccessible::isActive())
            QTimer::singleShot(0, this, [this] {
                if (QWidget* focus = focusWidget()) {
                    QAccessibleEvent focused(focus, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focused);
                }
            });
        return QDialog::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            finish(escape_);
            return;
        }
        if (QPushButton* b = buttonOfAccessKey(e)) {
            b->click();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    // While a button has the focus, its access letter alone chooses it, as
    // Alt with the letter does anywhere in the box. Qt takes Alt with a Latin
    // letter as the button's shortcut; Alt with a letter of another layout
    // comes here and goes by the key's place, as the letter alone does.
    QPushButton* buttonOfAccessKey(const QKeyEvent* e) const
    {
        const auto held = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held != Qt::AltModifier && (held || !qobject_cast<QPushButton*>(focusWidget())))
            return nullptr;
        const QChar typed = e->text().isEmpty() ? QChar() : e->text()[0].toUpper();
        const int latin = latinKey(e);
        for (QPushButton* b : buttons_) {
            const QChar letter = accessLetter(b->text());
            if (!letter.isNull() && (letter == typed || letter.unicode() == latin))
                return b;
        }
        return nullptr;
    }

    void finish(ModalResult r)
    {
        result_ = r;
        accept();
    }

    ModalResult escape_;
    ModalResult result_ = ModalResult::Cancel; // until a button ends the box
    QList<QPushButton*> buttons_;
};

QLabel* textLabel(const QString& text)
{
    auto* label = new QLabel(displayText(text));
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(plainWords(text));
    return label;
}

ModalResult realMessageBox(BoxKind kind, const QString& title, const QString& text, DialogButtons buttons)
{
    QList<BoxButton> row;
    switch (buttons) {
    case DialogButtons::Ok: row = {{QStringLiteral("OK"), ModalResult::Ok}}; break;
    case DialogButtons::YesNo:
        row = {{QStringLiteral("&Yes"), ModalResult::Yes}, {QStringLiteral("&No"), ModalResult::No}};
        break;
    case DialogButtons::OkCancel:
        row = {{QStringLiteral("OK"), ModalResult::Ok}, {QStringLiteral("Cancel"), ModalResult::Cancel}};
        break;
    }
    // Escape chooses Cancel where the box has it, else No, else OK.
    const ModalResult escape = buttons == DialogButtons::OkCancel ? ModalResult::Cancel
                               : buttons == DialogButtons::YesNo  ? ModalResult::No
                                                                  : ModalResult::Ok;
    const QStyle::StandardPixmap icon = kind == BoxKind::Warning ? QStyle::SP_MessageBoxWarning
                                        : kind == BoxKind::Error ? QStyle::SP_MessageBoxCritical
                                                                 : QStyle::SP_MessageBoxQuestion;
    ButtonBox dialog(title, icon, textLabel(text), row, escape);
    return dialog.run(nullptr);
}

std::optional<QString> realInputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = textLabel(prompt);
    layout->addWidget(label);
    auto* field = new QLineEdit;
    {
        // Its caret, set up before the box is shown, would be taken for the focus.
        const Unheard unheard;
        field->setMaxLength(255);
        field->setText(defaultText);
    }
    field->setAccessibleName(plainWords(prompt));
    field->setMinimumWidth(240);
    // The prompt is the field's label, so a reader says it once, with the field.
    label->setBuddy(field);
    layout->addWidget(field);
    ButtonBox dialog(caption, QStyle::SP_CustomBase, content,
                     {{QStringLiteral("OK"), ModalResult::Ok}, {QStringLiteral("Cancel"), ModalResult::Cancel}},
                     ModalResult::Cancel);
    if (dialog.run(field) != ModalResult::Ok)
        return std::nullopt;
    return field->text();
}

class RealBoxes : public DialogService {
public:
    ModalResult message(const ShownBox& box, DialogButtons buttons) override
    {
        return realMessageBox(box.kind, box.title, box.text, buttons);
    }
    std::optional<QString> input(const ShownBox& box, const QString& defaultText) override
    {
        return realInputBox(box.title, box.text, defaultText);
    }
};

RealBoxes g_realBoxes;
DialogService* g_service = &g_realBoxes;

ModalResult messageBox(BoxKind kind, const QString& title, const QString& text, DialogButtons buttons)
{
    return g_service->message(ShownBox{kind, title, text}, buttons);
}

} // namespace

void setDialogService(DialogService* service)
{
    g_service = service ? service : &g_realBoxes;
}

QString displayText(const QString& text)
{
    QString shown = text;
    shown.replace(QChar(13), QChar(10));
    return shown;
}

void showWarning(const QString& text)
{
    messageBox(BoxKind::Warning, QStringLiteral("Warning"), text, DialogButtons::Ok);
}

ModalResult confirm(const QString& text, DialogButtons buttons)
{
    return messageBox(BoxKind::Confirmation, QStringLiteral("Confirm"), text, buttons);
}

void showErrorBox(const QString& text)
{
    messageBox(BoxKind::Error, applicationTitle(), text, DialogButtons::Ok);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    return g_service->input(ShownBox{BoxKind::Input, caption, prompt}, defaultText).value_or(defaultText);
}

// Kept apart from Qt's display name, which X11 would append to every
// window's caption.
void setApplicationTitle(const QString& title)
{
    g_title = title;
}

QString applicationTitle()
{
    return g_title;
}

} // namespace platform
