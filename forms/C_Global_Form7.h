#pragma once
// The base of every working screen: a white tool strip across the top and
// key preview with the Enter-as-next-field rule.

#include "forms/C_Global_Form7_DataSet.h"

#include <QDialog>

#include <functional>

class QFrame;
class QKeyEvent;
class QToolButton;

namespace rastro::forms {

// Lets a window see the key presses of its own widgets before they do:
// installs itself on the window and on every widget that joins it later.
// The handler runs once per key press, for the widget with the focus, and
// swallows the key by returning true. Popups (a combo box's list) are
// windows of their own and are left alone.
class KeyPreviewFilter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(QWidget *receiver, QKeyEvent *event)>;
    KeyPreviewFilter(QWidget *window, Handler handler);

    // Delivers a key press to receiver without previewing it again.
    void deliver(QWidget *receiver, QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QWidget *window_;
    Handler handler_;
    bool delivering_ = false;
};

// The character a key press types as the screens' key handlers see it:
// Enter is 13, Backspace 8, Esc 27; keys that type nothing give a null char.
QChar keyChar(const QKeyEvent *event);

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    // A plain strip: its controls sit at fixed positions, left to right, so
    // OrdenaBarraFerramentas can move them by their Tag.
    QFrame *ToolBar1 = nullptr;
    QFrame *Template_Separator1 = nullptr;
    QFrame *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    // The screen's area below the tool strip; descendants lay out here.
    QWidget *body() const { return body_; }

    // A tool-strip button as descendants put them in ToolBar1 (70 x 26,
    // no focus, like the strip's own buttons), placed after the strip's
    // right-most visible control.
    QToolButton *AddToolButton(const QString &objectName, const QString &caption, const QString &hint = {});
    // The x where the next control of the strip goes.
    int ToolBarEnd() const;

    // While on, FormKeyDown and FormKeyPress see every key before the
    // focused control. The station switches it off while a field has the
    // focus.
    bool KeyPreview = true;

    // Data-access helpers for screens that edit through a provider.
    static void SetFlagField(TDataSet &DataSet, const QStringList &Field, TProviderFlags Flags);
    static void SetFlagKey(TDataSet &DataSet, const QStringList &Keys);

protected:
    // Key down, before the focused control: Key is the Qt key code; setting
    // it to 0 keeps the key from the control when it types no character
    // (as on the platform the suite came from, a key that types a
    // character still reaches FormKeyPress).
    virtual void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    // The character typed, before the focused control: set Key to a null
    // char to swallow it, or to another character to type that instead.
    // Descendants call the base first, and then see Enter already
    // swallowed (null) unless the focus was in a grid.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

    // Esc does nothing here: QDialog's own handling would reject the screen,
    // ending a modal screen without its exit step. A screen that leaves on
    // Esc says so in FormKeyDown (the lot search presses its exit button).
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool previewKey(QWidget *receiver, QKeyEvent *event);

    KeyPreviewFilter *keyPreview_ = nullptr;
    QWidget *body_ = nullptr;
};

} // namespace rastro::forms
