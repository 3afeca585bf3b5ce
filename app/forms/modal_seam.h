#pragma once

#include <functional>

class QAbstractButton;
class QDialog;

namespace tarnwick {

// What a user can answer a picture dialog with.
enum class DialogAnswer { Escape, Yes, No, Ok, Cancel };

// A dialog whose answers a hook can give without showing it.
class AnswerableDialog {
public:
    // The button that gives the answer, or null when the dialog has none for it.
    virtual QAbstractButton* answerButton(DialogAnswer answer) const = 0;

protected:
    ~AnswerableDialog() = default;
};

// Answers a dialog in place of the user; it sees the dialog as its caller set it up.
using ModalHook = std::function<DialogAnswer(QDialog& dialog)>;

// Installs the hook that answers every modal run of a picture dialog from now on; an empty hook
// shows the dialogs to the user again. GUI thread only.
void setModalHook(ModalHook hook);

// Runs dialog modally. With a hook installed the dialog is not shown: the hook's answer clicks the
// matching visible button (Escape, or a button the dialog does not show, rejects it) and the
// dialog's result is returned, as exec() would.
int execModal(QDialog& dialog, const AnswerableDialog& answers);

// Installs a hook for the lifetime of the object and removes it afterwards.
class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook) { setModalHook(std::move(hook)); }
    ~ScopedModalHook() { setModalHook({}); }
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;
};

}  // namespace tarnwick
