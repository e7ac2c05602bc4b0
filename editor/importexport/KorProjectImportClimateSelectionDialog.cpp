/*
 * Lets the user choose a weather file and tick the climate conditions that take their data from
 * it. selectClimateData() fills the combo box and the table, runs the dialog and then copies the
 * state of both into the members that the accessors return. Positions carry the meaning: combo
 * index 0 is the entry without a file, index i is station i - 1 of the settings, and table row i
 * is condition i. Changing the order in one place breaks the others.
 */
#include "KorProjectImportClimateSelectionDialog.h"
#include "ui_KorProjectImportClimateSelectionDialog.h"

#include <exception>

#include <QColor>
#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <KORVINA/KeywordList.h>

#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorSettings.h"

namespace {

/*! The keyword of the condition type; empty for a type without one. */
QString conditionKeyword(KORVINA::ClimateCond::condition_t type) {
	// A type without keyword throws; caught here, it only leaves the brackets in its table row
	// empty.
	try {
		return QString::fromStdString(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", type));
	}
	catch (std::exception &) {
		return QString();
	}
}

} // namespace


KorProjectImportClimateSelectionDialog::KorProjectImportClimateSelectionDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorProjectImportClimateSelectionDialog)
{
	m_ui->setupUi(this);
	m_ui->tableWidgetCCDFiles->setColumnCount(1);
	m_ui->tableWidgetCCDFiles->setHorizontalHeaderLabels(QStringList() << tr("Climate Condition"));
	KorGuiUtils::setTableRowHeight(m_ui->tableWidgetCCDFiles, false);
}


// Defaulted here, where the Ui class is complete: the unique_ptr needs the full type to delete it,
// and the header only declares it.
KorProjectImportClimateSelectionDialog::~KorProjectImportClimateSelectionDialog() = default;


void KorProjectImportClimateSelectionDialog::selectClimateData(
	const std::vector<KORVINA::ClimateCond> & climateConditions)
{
	updateClimateDataList();
	updateClimateConditionTable(climateConditions);

	// closing the window keeps the choice as OK does
	Panelo::Dialogs::exec(*this);

	// The first entry was added without user data, so its path reads as an empty text.
	m_climateDataFilePath = m_ui->comboBoxClimate->currentData().toString();
	// Rows the user cannot change are included as well, so the flags keep the positions of the
	// conditions passed in; the solar rows come back as true.
	m_selected.clear();
	for (int row = 0; row < m_ui->tableWidgetCCDFiles->rowCount(); ++row)
		m_selected.push_back(m_ui->tableWidgetCCDFiles->item(row, 0)->checkState() == Qt::Checked);
}


void KorProjectImportClimateSelectionDialog::updateClimateDataList() {
	// Adding the first item would already change the current index and call the slot while the
	// list is incomplete. Signals stay blocked to the end of the method, which is why the slot is
	// called directly there.
	const QSignalBlocker blocker(m_ui->comboBoxClimate);
	m_ui->comboBoxClimate->clear();
	m_ui->comboBoxClimate->addItem(tr("No weather data selected/custom weather data path"));
	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr) {
		for (const KorSettings::WeatherStation & station : settings->m_weatherStations) {
			m_ui->comboBoxClimate->addItem(station.m_displayText, QString::fromStdString(station.m_filePath.str()));
			if (!station.m_builtIn)
				m_ui->comboBoxClimate->setItemData(m_ui->comboBoxClimate->count() - 1, QColor(Qt::blue),
					Qt::ForegroundRole);
		}
	}
	m_ui->comboBoxClimate->setCurrentIndex(0);
	on_comboBoxClimate_currentIndexChanged(0);
}


void KorProjectImportClimateSelectionDialog::updateClimateConditionTable(
	const std::vector<KORVINA::ClimateCond> & climateConditions)
{
	QTableWidget * table = m_ui->tableWidgetCCDFiles;
	table->clearContents();
	table->setRowCount(static_cast<int>(climateConditions.size()));
	for (int row = 0; row < table->rowCount(); ++row) {
		const KORVINA::ClimateCond & cc = climateConditions[static_cast<std::size_t>(row)];
		// The table takes ownership in setItem(); clearContents() deletes the items of an earlier
		// filling.
		QTableWidgetItem * item = new QTableWidgetItem(QString("%1 [%2]")
			.arg(QString::fromStdString(cc.m_name), conditionKeyword(cc.m_type)));
		const bool solar = cc.m_type == KORVINA::ClimateCond::CT_SWRadiationDirect
			|| cc.m_type == KORVINA::ClimateCond::CT_SWRadiationDiffuse;
		// solar radiation always comes from the weather file; only tabulated data can be replaced
		const bool changeable = !solar && cc.m_kind == KORVINA::ClimateCond::CK_TabulatedData;
		// Without the enabled flag the box is shown but cannot be toggled. Direct radiation is
		// therefore fixed as ticked, another tabulated condition starts unticked and can be
		// ticked, and a condition of another kind is fixed as unticked.
		item->setFlags(changeable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsUserCheckable);
		item->setCheckState(solar ? Qt::Checked : Qt::Unchecked);
		table->setItem(row, 0, item);
	}
}


void KorProjectImportClimateSelectionDialog::on_comboBoxClimate_currentIndexChanged(int index) {
	const KorSettings * settings = KorSettings::instance();
	const QString path = m_ui->comboBoxClimate->itemData(index).toString();
	// The index is -1 for an empty combo box and 0 for the entry without a file. The upper bound
	// is tested against the settings' present list, since the combo box holds only a copy of the
	// texts and paths.
	if (path.isEmpty() || settings == nullptr || index < 1
		|| static_cast<std::size_t>(index - 1) >= settings->m_weatherStations.size())
	{
		m_ui->textBrowserLocationInfo->clear();
		return;
	}
	const KorSettings::WeatherStation & station = settings->m_weatherStations[static_cast<std::size_t>(index - 1)];
	const QLocale locale;
	// the texts come from climate files: they are shown as text, never as markup
	const QString html = "<html><body><p>" + tr("City/Country") + ": <b>" + station.m_city.toHtmlEscaped() + "</b>/"
		+ "<b>" + station.m_country.toHtmlEscaped() + "</b>, "
		+ tr("Source") + ": <b>" + station.m_source.toHtmlEscaped() + "</b><br>"
		+ tr("Longitude") + ": <b>" + locale.toString(station.m_longitude, 'f', 2) + " Deg</b>, "
		+ tr("Latitude") + ": <b>" + locale.toString(station.m_latitude, 'f', 2) + " Deg</b></p>"
		+ "<p>" + station.m_comment.toHtmlEscaped() + "</p></body></html>";
	m_ui->textBrowserLocationInfo->setHtml(html);
}
