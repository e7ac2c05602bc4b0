/*
 * Proposes a numbered name beside the project file, lets the user edit it and hands back path and
 * description once accept() has checked the name.
 */
#include "KorCreateVariantDialog.h"
#include "ui_KorCreateVariantDialog.h"

#include <QFileInfo>

#include <Panelo/Dialogs.h>

KorCreateVariantDialog::KorCreateVariantDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorCreateVariantDialog)
{
	m_ui->setupUi(this);
}


KorCreateVariantDialog::~KorCreateVariantDialog() {
	delete m_ui;
}


bool KorCreateVariantDialog::createVariant(const QString & projectFilePath, QString & newFilePath,
	std::string & description)
{
	const QFileInfo projectFile(projectFilePath);
	m_baseName = projectFile.completeBaseName();
	// Set before the dialog runs, since accept() looks for existing files in this folder.
	m_directory = projectFile.dir();

	QString candidate;
	// For wall.k6p with wall-1.k6p present, wall-2 is proposed; if all 99 names exist, wall-99
	// stays and accept() refuses it.
	for (int n = 1; n <= 99; ++n) {
		candidate = QString("%1-%2").arg(m_baseName).arg(n);
		if (!QFileInfo::exists(m_directory.absoluteFilePath(candidate + ".k6p")))
			break;
	}
	m_ui->lineEditFilename->setText(candidate);
	m_ui->lineEditDescription->setText(tr("A new variant based on project file '%1'.").arg(m_baseName));

	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;
	// Trimmed as in accept(), so the path returned is the one checked there.
	newFilePath = m_directory.absoluteFilePath(m_ui->lineEditFilename->text().trimmed() + ".k6p");
	description = m_ui->lineEditDescription->text().toStdString();
	return true;
}


void KorCreateVariantDialog::accept() {
	const QString name = m_ui->lineEditFilename->text().trimmed();
	// A blank name would otherwise give a file called just ".k6p".
	if (name.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Valid filename required"), tr("The new variant needs a unique file name."));
		return;
	}
	if (QFileInfo::exists(m_directory.absoluteFilePath(name + ".k6p"))) {
		Panelo::Dialogs::critical(this, tr("Valid filename required"),
			tr("A file with this variant name exists already, please select another one!"));
		return;
	}
	QDialog::accept();
}
