#include "modal_seam.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMetaObject>
#include <QtDebug>

namespace tarnwick {
namespace {

ModalHook& hook()
{
    // A function static is constructed on first use, so a hook can be installed even during static
    // initialisation.
    static ModalHook installed;
    return installed;
}

}  // namespace

void setModalHook(ModalHook h) { hook() = std::move(h); }

int execModal(QDialog& dialog, const AnswerableDialog& answers)
{
    // The qualified call skips the virtual exec, whose overrides call this function and would
    // recurse without end.
    if (!hook())
        return dialog.QDialog::exec();
    // Clears an earlier result, so a click that does not close the dialog returns 0.
    dialog.setResult(QDialog::Rejected);
    const DialogAnswer answer = hook()(dialog);
    QAbstractButton* button = answer == DialogAnswer::Escape ? nullptr : answers.answerButton(answer);
    if (button && !button->isHidden() && button->isEnabled()) {
        button->click();
    } else {
        if (answer != DialogAnswer::Escape)
            qWarning() << "modal hook answered" << dialog.metaObject()->className()
                       << "with a button it does not show; rejecting it";
        dialog.reject();
    }
    return dialog.result();
}

}  // namespace tarnwick
