/*
 * Keeps the two colours in members and the other options only in their widgets; a colour change,
 * from outside or from a button click, passes through a setter that repaints the buttons.
 */
#include "KorPreview3DOptionsDialog.h"
#include "ui_KorPreview3DOptionsDialog.h"

#include <Panelo/Dialogs.h>

KorPreview3DOptionsDialog::KorPreview3DOptionsDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorPreview3DOptionsDialog)
{
	m_ui->setupUi(this);
	// Needs the widgets made by setupUi; the buttons show the members' default colours until a
	// setter runs.
	updateColorButtons();
}


KorPreview3DOptionsDialog::~KorPreview3DOptionsDialog() {
	// Frees only the struct of pointers; the widgets are children of the dialog and go with it.
	delete m_ui;
}


void KorPreview3DOptionsDialog::setWheelZoomFactor(double factor) {
	// The spin box limits the value to its range and rounds it to its decimals, so wheelZoomFactor
	// can return a different number.
	m_ui->doubleSpinBoxWheelZoomFactor->setValue(factor);
}


double KorPreview3DOptionsDialog::wheelZoomFactor() const {
	return m_ui->doubleSpinBoxWheelZoomFactor->value();
}


void KorPreview3DOptionsDialog::setBackgroundColor(const QColor & color) {
	m_backgroundColor = color;
	updateColorButtons();
}


void KorPreview3DOptionsDialog::setGridColor(const QColor & color) {
	m_gridColor = color;
	updateColorButtons();
}


void KorPreview3DOptionsDialog::setAutoFadeMaterials(bool autoFade) {
	m_ui->checkBoxAutoFadeMaterials->setChecked(autoFade);
}


bool KorPreview3DOptionsDialog::autoFadeMaterials() const {
	return m_ui->checkBoxAutoFadeMaterials->isChecked();
}


void KorPreview3DOptionsDialog::updateColorButtons() {
	m_ui->pushButtonBackgroundColor->setStyleSheet(QString("background-color: %1;").arg(m_backgroundColor.name()));
	m_ui->pushButtonGridColor->setStyleSheet(QString("background-color: %1;").arg(m_gridColor.name()));
}


void KorPreview3DOptionsDialog::on_pushButtonBackgroundColor_clicked() {
	const QColor c = Panelo::Dialogs::getColor(m_backgroundColor, this, tr("Select background color"),
		QColorDialog::ColorDialogOptions());
	// An invalid colour leaves the current one in place.
	if (c.isValid())
		setBackgroundColor(c);
}


void KorPreview3DOptionsDialog::on_pushButtonGridColor_clicked() {
	const QColor c = Panelo::Dialogs::getColor(m_gridColor, this, tr("Select grid color"),
		QColorDialog::ColorDialogOptions());
	if (c.isValid())
		setGridColor(c);
}
