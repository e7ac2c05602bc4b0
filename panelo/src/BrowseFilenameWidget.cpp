/*
 * Joins a line edit to a "..." button that opens a file or directory dialog. The line edit holds
 * the path: setup() and setFilename() write it, filename() reads it trimmed, and the dialog starts
 * from it. Its editingFinished and returnPressed are passed on as the widget's own signals, so an
 * owner connects to the widget alone.
 */
#include "Panelo/BrowseFilenameWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <ZEK/Path.h>

#include "Panelo/Dialogs.h"

namespace Panelo {

BrowseFilenameWidget::BrowseFilenameWidget(QWidget * parent) :
	QWidget(parent)
{
	QHBoxLayout * lay = new QHBoxLayout(this);
	lay->setContentsMargins(0, 0, 0, 0);
	m_lineEdit = new QLineEdit(this);
	m_toolButton = new QToolButton(this);
	m_toolButton->setText("...");
	lay->addWidget(m_lineEdit);
	lay->addWidget(m_toolButton);
	connect(m_toolButton, &QToolButton::clicked, this, &BrowseFilenameWidget::onToolBtnClicked);
	connect(m_lineEdit, &QLineEdit::editingFinished, this, &BrowseFilenameWidget::editingFinished);
	connect(m_lineEdit, &QLineEdit::returnPressed, this, &BrowseFilenameWidget::returnPressed);
}

void BrowseFilenameWidget::setup(const QString & filename, bool filenameMode, bool fileMustExist,
	const QString & filter, bool dontUseNativeDialog)
{
	m_filenameMode = filenameMode;
	m_fileMustExist = fileMustExist;
	m_filter = filter;
	m_dontUseNativeDialog = dontUseNativeDialog;
	// Goes in as given, without the normalising of setFilename().
	m_lineEdit->setText(filename);
}

QString BrowseFilenameWidget::filename() const {
	return m_lineEdit->text().trimmed();
}

void BrowseFilenameWidget::setFilename(const QString & filename) {
	// the path normalises itself, ".." steps of absolute paths included
	const ZEK::Path p(filename.toStdString());
	m_lineEdit->setText(QString::fromStdString(p.str()));
}

void BrowseFilenameWidget::setReadOnly(bool readOnly) {
	m_lineEdit->setReadOnly(readOnly);
	m_toolButton->setEnabled(!readOnly);
}

void BrowseFilenameWidget::onToolBtnClicked() {
	// the line edit loses the focus to the dialog: that is no end of editing for the owner
	blockSignals(true);
	const QString start = m_lineEdit->text().trimmed();
	const QFileDialog::Options options = m_dontUseNativeDialog ? QFileDialog::DontUseNativeDialog
		: QFileDialog::Options();
	QString chosen;
	if (m_filenameMode) {
		if (m_fileMustExist)
			chosen = Dialogs::getOpenFileName(nullptr, tr("Select filename"), start, m_filter, options);
		else
			chosen = Dialogs::getSaveFileName(this, tr("Select filename"), start, m_filter, options);
	}
	else {
		// A directory that need not exist yet is asked for through the save dialog, with an empty
		// filter.
		if (m_fileMustExist)
			chosen = Dialogs::getExistingDirectory(this, tr("Select directory"), start, options);
		else
			chosen = Dialogs::getSaveFileName(this, tr("Select directory"), start, QString(), options);
	}
	// Unblocked before the result is looked at, so that a cancelled dialog, which gives an empty
	// string, does not leave the widget mute.
	blockSignals(false);
	if (chosen.isEmpty())
		return;
	m_lineEdit->setText(chosen);
	// setText() emits no editingFinished by itself, so this is how the owner learns of the chosen
	// path.
	emit editingFinished();
}

} // namespace Panelo
