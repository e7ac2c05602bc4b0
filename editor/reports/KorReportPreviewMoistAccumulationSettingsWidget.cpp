/*
 * Edits the settings of the moisture-accumulation check in a form that setup() fills and binds.
 * User input goes to two places: the radio buttons, check box and threshold write to the report
 * settings, while the layer list writes the selected flags of the loaded series. Each slot
 * compares first and emits settingsChanged only for a real change. The pointers are borrowed, so
 * settings and data must outlive their use here, or setup() must be called again.
 */
#include "KorReportPreviewMoistAccumulationSettingsWidget.h"
#include "ui_KorReportPreviewMoistAccumulationSettingsWidget.h"

#include <cmath>

#include <QSignalBlocker>

#include "KorOutputReportData.h"
#include "KorReportProjectHelper.h"
#include "KorReportSettings.h"

KorReportPreviewMoistAccumulationSettingsWidget::KorReportPreviewMoistAccumulationSettingsWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorReportPreviewMoistAccumulationSettingsWidget)
{
	// setupUi also connects the on_..., slots by object name; renaming a slot or a form widget
	// breaks that link without a compile error.
	m_ui->setupUi(this);
}


KorReportPreviewMoistAccumulationSettingsWidget::~KorReportPreviewMoistAccumulationSettingsWidget() {
	delete m_ui;
}


void KorReportPreviewMoistAccumulationSettingsWidget::setup(KorReportSettings * settings, KorOutputReportData * data,
	const KorReportProjectHelper * helper)
{
	m_settings = settings;
	m_data = data;
	m_helper = helper;
	// The pointers are stored before this test, so after a failed setup the slots see the new
	// values, null included, and not those of an earlier call.
	if (settings == nullptr || data == nullptr || helper == nullptr || !data->m_moistureBalance
		|| !data->m_resultsAvailable || data->m_series.empty())
	{
		setEnabled(false);
		return;
	}
	setEnabled(true);
	// the form is filled from the settings: no change is announced
	const QSignalBlocker blockSpin(m_ui->doubleSpinBoxStabilityPercentage);
	const QSignalBlocker blockList(m_ui->listWidgetLayerSelection);
	m_ui->radioButtonLayerSelection->setEnabled(true);
	m_ui->checkBoxShowLayers->setEnabled(true);
	m_ui->listWidgetLayerSelection->setEnabled(false);
	if (settings->m_moistAccumulationFromTotal)
		m_ui->radioButtonTotalConstruction->setChecked(true);
	else
		m_ui->radioButtonLayerSelection->setChecked(true);
	// setChecked does not emit clicked, so the radio buttons and the check box need no blocker.
	m_ui->checkBoxShowLayers->setChecked(settings->m_singleMoistAccumulationOutput);
	m_ui->doubleSpinBoxStabilityPercentage->setValue(settings->m_moistureAccumulationCheckPercentage);
	// Without single-layer accumulation the form is forced to the total construction, but the
	// stored settings keep the user's choice.
	if (!data->m_singleAccumulation) {
		m_ui->radioButtonTotalConstruction->setChecked(true);
		m_ui->radioButtonLayerSelection->setEnabled(false);
		m_ui->checkBoxShowLayers->setChecked(false);
		m_ui->checkBoxShowLayers->setEnabled(false);
	}

	m_ui->listWidgetLayerSelection->clear();
	const std::vector<KORVINA::Assignment> & layers = helper->m_assignments[KORVINA::Assignment::AT_Material];
	for (const KorMoistureMassSeries & series : data->m_series) {
		// Skips series without a matching material layer: with three layers, only the numbers 0 to
		// 2 pass.
		if (series.m_layer < 0 || static_cast<std::size_t>(series.m_layer) >= layers.size())
			continue;
		QListWidgetItem * item = new QListWidgetItem(QString("%1 - %2").arg(series.m_layer)
			.arg(QString::fromStdString(layers[static_cast<std::size_t>(series.m_layer)].m_reference)));
		item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
		item->setCheckState(series.m_selected ? Qt::Checked : Qt::Unchecked);
		// The layer number is kept as item data, so the change slot can find the series without
		// reading the text.
		item->setData(Qt::UserRole, series.m_layer);
		m_ui->listWidgetLayerSelection->addItem(item);
	}
}


void KorReportPreviewMoistAccumulationSettingsWidget::on_radioButtonTotalConstruction_clicked() {
	if (m_settings != nullptr && !m_settings->m_moistAccumulationFromTotal) {
		m_settings->m_moistAccumulationFromTotal = true;
		emit settingsChanged();
	}
	// Placed outside the test, so the list follows the button even if the setting already had this
	// value.
	m_ui->listWidgetLayerSelection->setEnabled(false);
}


void KorReportPreviewMoistAccumulationSettingsWidget::on_radioButtonLayerSelection_clicked() {
	if (m_settings != nullptr && m_settings->m_moistAccumulationFromTotal) {
		m_settings->m_moistAccumulationFromTotal = false;
		emit settingsChanged();
	}
	m_ui->listWidgetLayerSelection->setEnabled(true);
}


void KorReportPreviewMoistAccumulationSettingsWidget::on_checkBoxShowLayers_clicked(bool checked) {
	if (m_settings != nullptr && checked != m_settings->m_singleMoistAccumulationOutput) {
		m_settings->m_singleMoistAccumulationOutput = checked;
		emit settingsChanged();
	}
}


void KorReportPreviewMoistAccumulationSettingsWidget::on_doubleSpinBoxStabilityPercentage_valueChanged(double value) {
	if (m_settings == nullptr)
		return;
	// compared at the box's precision: every change the box shows is taken
	const double scale = std::pow(10.0, m_ui->doubleSpinBoxStabilityPercentage->decimals());
	// With two decimals the scale is 100: a stored 1.004 and a shown 1.00 both give 100 and count
	// as equal, while 1.01 gives 101 and is stored.
	if (std::llround(m_settings->m_moistureAccumulationCheckPercentage * scale) != std::llround(value * scale)) {
		m_settings->m_moistureAccumulationCheckPercentage = value;
		emit settingsChanged();
	}
}


// Compares the whole list with the series instead of using the changed item. Item changes that
// leave the check states alone are thus ignored, and several differences lead to one signal.
void KorReportPreviewMoistAccumulationSettingsWidget::on_listWidgetLayerSelection_itemChanged(QListWidgetItem * /*item*/) {
	if (m_data == nullptr)
		return;
	bool changed = false;
	for (int i = 0; i < m_ui->listWidgetLayerSelection->count(); ++i) {
		const QListWidgetItem * item = m_ui->listWidgetLayerSelection->item(i);
		const int layer = item->data(Qt::UserRole).toInt();
		const bool checked = item->checkState() == Qt::Checked;
		for (KorMoistureMassSeries & series : m_data->m_series) {
			if (series.m_layer != layer)
				continue;
			if (series.m_selected != checked) {
				series.m_selected = checked;
				changed = true;
			}
			break;
		}
	}
	if (changed)
		emit settingsChanged();
}
