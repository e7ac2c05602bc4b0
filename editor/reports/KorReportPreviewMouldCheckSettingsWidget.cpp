/*
 * Edits the mould-check settings in a form of three check boxes and three class boxes. setup()
 * binds the borrowed settings and shows their values; from then on each user action writes its one
 * field at once and emits settingsChanged. The class boxes work with the number attached to each
 * entry, not with its position. They can be used only while the VTT check box is on, which
 * updateVTTControls enforces both on filling and on a click.
 */
#include "KorReportPreviewMouldCheckSettingsWidget.h"
#include "ui_KorReportPreviewMouldCheckSettingsWidget.h"

#include <QSignalBlocker>

#include "KorOutputReportData.h"
#include "KorReportSettings.h"

namespace {

/*! Selects the item with the data; an unknown value leaves the box as it is. */
void selectData(QComboBox * box, int value) {
	// findData returns -1 if no entry carries the value. A stored 7, for example, leaves the box
	// unchanged, and the setting remains 7 until the user picks an entry.
	const int index = box->findData(value);
	if (index != -1)
		box->setCurrentIndex(index);
}

} // namespace


KorReportPreviewMouldCheckSettingsWidget::KorReportPreviewMouldCheckSettingsWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorReportPreviewMouldCheckSettingsWidget)
{
	// setupUi connects the on_... slots by object name, so filling the boxes can already call the
	// index slots; they return because m_settings is still null.
	m_ui->setupUi(this);
	// filled before the slots are bound: nothing is stored yet
	m_ui->comboBoxVTTMaterial->addItem(tr("Very sensitive (pine sapwood)"), 1);
	m_ui->comboBoxVTTMaterial->addItem(tr("Sensitive (spruce, wooden board)"), 2);
	m_ui->comboBoxVTTMaterial->addItem(tr("Medium resistant (concrete, mineral wool)"), 3);
	m_ui->comboBoxVTTMaterial->addItem(tr("Resistant (EPS)"), 4);
	m_ui->comboBoxVTTSurface->addItem(tr("Very sensitive"), 1);
	m_ui->comboBoxVTTSurface->addItem(tr("Sensitive"), 2);
	m_ui->comboBoxVTTSurface->addItem(tr("Medium resistant"), 3);
	m_ui->comboBoxVTTSurface->addItem(tr("Resistant"), 4);
	m_ui->comboBoxVTTDecline->addItem(tr("Short periods (pine)"), 1);
	m_ui->comboBoxVTTDecline->addItem(tr("Significant relevant decline"), 2);
	m_ui->comboBoxVTTDecline->addItem(tr("Relatively low decline"), 3);
	m_ui->comboBoxVTTDecline->addItem(tr("Almost no decline"), 4);
	// These are positions, not class numbers: index 0 carries the value 1 and index 3 the value 4.
	m_ui->comboBoxVTTMaterial->setCurrentIndex(0);
	m_ui->comboBoxVTTSurface->setCurrentIndex(0);
	m_ui->comboBoxVTTDecline->setCurrentIndex(3);
}


KorReportPreviewMouldCheckSettingsWidget::~KorReportPreviewMouldCheckSettingsWidget() {
	delete m_ui;
}


void KorReportPreviewMouldCheckSettingsWidget::setup(KorReportSettings * settings, const KorOutputReportData * data,
	const KORVINA::Project * project)
{
	m_settings = settings;
	m_data = data;
	m_project = project;
	// On this path the form keeps what it last showed and is only disabled.
	if (settings == nullptr || data == nullptr || !data->m_moistureBalance || !data->m_resultsAvailable) {
		setEnabled(false);
		return;
	}
	setEnabled(true);
	// shown from the settings, so nothing is announced
	const QSignalBlocker blockMaterial(m_ui->comboBoxVTTMaterial);
	// A combo box emits currentIndexChanged for changes made by code as well, so each one needs a
	// blocker; the check boxes report through clicked, which setChecked does not emit.
	const QSignalBlocker blockSurface(m_ui->comboBoxVTTSurface);
	const QSignalBlocker blockDecline(m_ui->comboBoxVTTDecline);
	// Selection goes by attached value: a stored 3 selects the third entry, at index 2.
	selectData(m_ui->comboBoxVTTMaterial, settings->m_mouldCheckVTTMaterial);
	selectData(m_ui->comboBoxVTTSurface, settings->m_mouldCheckVTTSurface);
	selectData(m_ui->comboBoxVTTDecline, settings->m_mouldCheckVTTDecline);
	m_ui->checkBoxConstruction->setChecked(settings->m_mouldCheckConstruction);
	m_ui->checkBoxMouldIsopleth->setChecked(settings->m_mouldCheckIsopleths);
	m_ui->checkBoxMouldVTT->setChecked(settings->m_mouldCheckVTT);
	// Called directly, because setChecked above does not run the clicked slot that would otherwise
	// do it.
	updateVTTControls(settings->m_mouldCheckVTT);
}


void KorReportPreviewMouldCheckSettingsWidget::updateVTTControls(bool vtt) {
	// Only the boxes are disabled; the labels stay enabled and are greyed by style sheet, which an
	// empty string removes again.
	for (QComboBox * box : { m_ui->comboBoxVTTMaterial, m_ui->comboBoxVTTSurface, m_ui->comboBoxVTTDecline })
		box->setEnabled(vtt);
	// enabled labels keep the palette's text colour (white would vanish on a light background)
	for (QLabel * label : { m_ui->labelVTTMaterial, m_ui->labelVTTSurface, m_ui->labelVTTDecline })
		label->setStyleSheet(vtt ? QString() : QString("color: #808080"));
}


void KorReportPreviewMouldCheckSettingsWidget::on_checkBoxConstruction_clicked(bool checked) {
	if (m_settings == nullptr)
		return;
	// Stored without a comparison, since a click on a check box normally toggles it.
	m_settings->m_mouldCheckConstruction = checked;
	emit settingsChanged();
}


void KorReportPreviewMouldCheckSettingsWidget::on_checkBoxMouldIsopleth_clicked(bool checked) {
	if (m_settings == nullptr)
		return;
	m_settings->m_mouldCheckIsopleths = checked;
	emit settingsChanged();
}


void KorReportPreviewMouldCheckSettingsWidget::on_checkBoxMouldVTT_clicked(bool checked) {
	if (m_settings == nullptr)
		return;
	m_settings->m_mouldCheckVTT = checked;
	// The class boxes are switched before the signal goes out, so receivers find form and settings
	// in agreement. Their stored classes are kept while the model is off.
	updateVTTControls(checked);
	emit settingsChanged();
}


void KorReportPreviewMouldCheckSettingsWidget::on_comboBoxVTTMaterial_currentIndexChanged(int /*index*/) {
	if (m_settings == nullptr)
		return;
	// Stores the attached number and not the index: picking the second entry stores 2, although
	// its index is 1. The slot's argument is therefore not used.
	m_settings->m_mouldCheckVTTMaterial = m_ui->comboBoxVTTMaterial->currentData().toInt();
	emit settingsChanged();
}


void KorReportPreviewMouldCheckSettingsWidget::on_comboBoxVTTSurface_currentIndexChanged(int /*index*/) {
	if (m_settings == nullptr)
		return;
	// The surface class is independent of the material class; choosing a material does not change
	// it.
	m_settings->m_mouldCheckVTTSurface = m_ui->comboBoxVTTSurface->currentData().toInt();
	emit settingsChanged();
}


void KorReportPreviewMouldCheckSettingsWidget::on_comboBoxVTTDecline_currentIndexChanged(int /*index*/) {
	if (m_settings == nullptr)
		return;
	// The entry shown at start, index 3, corresponds to a stored 4; setup() replaces it with the
	// class from the settings.
	m_settings->m_mouldCheckVTTDecline = m_ui->comboBoxVTTDecline->currentData().toInt();
	emit settingsChanged();
}
