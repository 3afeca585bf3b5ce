// The batch dialog's look at the input folder before a job: the sets that the worker will form
// from it, and whether the job would replace results that exist.
#include "batch_dialog.h"

#include "batch_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

bool CBatch::scanInputFolder()
{
    const QList<Zal::SBatchFile> files = Zal::listBatchFolder(inputLineEdit->text(), Zal::batchPatterns(m_mode));
    QStringList firstFiles;
    for (int start : Zal::setStarts(files, comboBox->currentText().toInt()))
        firstFiles << files[start].name;
    if (firstFiles.isEmpty()) {
        showMessage(11, tr("There is no suitable image in the directory!"));
        return false;
    }
    if (outputExists(m_mode, firstFiles)) {
        m_overwrite =
            showMessage(9, tr("A file with the same name already exists. Do you wish to overwrite it?"));
        return m_overwrite;
    }
    return true;
}

bool CBatch::outputExists(int mode, const QStringList& firstFiles) const
{
    if (mode != 3)
        return false;
    const int perSet = comboBox->currentText().toInt();
    QStringList endings;
    if (saveJpgCheckBox->isChecked())
        endings << QStringLiteral(".jpg");
    if (saveHdrCheckBox->isChecked())
        endings << QStringLiteral(".hdr");
    const QStringList results = Zal::setResultNames(firstFiles, perSet);
    for (const QString& ending : endings)
        for (const QString& result : results)
            if (QFileInfo::exists(outputLineEdit->text() + QLatin1Char('/') + result + ending))
                return true;
    return false;
}
