// The batch dialog's look at the input folder before a job: the sets that the worker will form
// from it, a file whose name the job could not hand over, and whether the job would replace results
// that exist.
#include "batch_dialog.h"

#include "batch_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

bool CBatch::scanInputFolder()
{
    const QStringList names = Zal::listBatchFolder(inputLineEdit->text(), Zal::batchPatterns(m_mode));
    const int perSet = comboBox->currentText().toInt();
    const QList<int> starts = Zal::setStarts(names, perSet);
    QStringList firstFiles;
    for (int start : starts)
        firstFiles << names[start];
    if (firstFiles.isEmpty()) {
        showMessage(11, tr("There is no suitable image in the directory!"));
        return false;
    }
    // The job hands each set's files to the engine as one list separated by ';', and a single
    // file the same way: a name holding one would be read as two names the folder does not hold.
    QStringList taken = names;
    if (m_mode == 3) {
        taken.clear();
        for (int start : starts)
            taken << names.mid(start, perSet);
    }
    for (const QString& name : taken)
        if (name.contains(QLatin1Char(';'))) {
            const QString path = QDir(inputLineEdit->text()).filePath(name);
            showMessage(kSeparatorMessage,
                        tr("File names containing ';' cannot be batched: please rename \"%1\".").arg(path), path);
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
