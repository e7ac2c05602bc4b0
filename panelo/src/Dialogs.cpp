#include "Panelo/Dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Panelo {

Dialogs::Hooks & Dialogs::hooks() {
	static Hooks current = defaultHooks();
	return current;
}

Dialogs::Hooks Dialogs::defaultHooks() {
	Hooks h;
	h.critical = [](QWidget * parent, const QString & title, const QString & text) {
		QMessageBox::critical(parent, title, text);
	};
	h.information = [](QWidget * parent, const QString & title, const QString & text) {
		QMessageBox::information(parent, title, text);
	};
	h.informationWithCheckBox = [](QWidget * parent, const QString & title, const QString & text,
		const QString & checkBoxText)
	{
		QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent,
			Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
		QCheckBox * check = new QCheckBox(checkBoxText, &box);
		box.setCheckBox(check);
		box.exec();
		return check->isChecked();
	};
	h.informationOkClose = [](QWidget * parent, const QString & title, const QString & text,
		const QString & okText)
	{
		QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok | QMessageBox::Close, parent);
		box.button(QMessageBox::Ok)->setText(okText);
		return box.exec() == QMessageBox::Ok;
	};
	h.question = [](QWidget * parent, const QString & title, const QString & text) {
		return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
			QMessageBox::NoButton) == QMessageBox::Yes;
	};
	h.questionWithButtons = [](QWidget * parent, const QString & title, const QString & text,
		QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		return QMessageBox::question(parent, title, text, buttons, defaultButton);
	};
	h.getOpenFileName = [](QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
	};
	h.getSaveFileName = [](QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
	};
	h.getExistingDirectory = [](QWidget * parent, const QString & caption, const QString & dir,
		QFileDialog::Options options)
	{
		return QFileDialog::getExistingDirectory(parent, caption, dir, options);
	};
	h.getColor = [](const QColor & initial, QWidget * parent, const QString & title,
		QColorDialog::ColorDialogOptions options)
	{
		return QColorDialog::getColor(initial, parent, title, options);
	};
	h.exec = [](QDialog & dialog) { return dialog.exec(); };
	return h;
}

} // namespace Panelo
