/*
 * Turns one climate condition into a line chart, or into a text message when it cannot be drawn.
 * setClimateData keeps a copy in m_cc, lets readTabulatedData fill it if the condition is
 * tabulated, prepares it and then calls drawCurve; the order matters because the curve is taken
 * from the prepared m_cc. Chart and message browser exclude each other: a new condition starts
 * with the chart, and showMessage swaps them. The reload button runs the same path again with the
 * stored condition.
 */
#include "KorClimateDataPreviewWidget.h"

#include <algorithm>

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <TABLO/Tablo.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/CSVReader.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

#include "KeywordListQt.h"
#include "KorProjectHandler.h"

using KORVINA::ClimateCond;

namespace {

// Thrown from readTabulatedData, but names the public method through which the read was started.
const char * const LOCATION = "[KorClimateDataPreviewWidget::setClimateData]";

/*! The messages of the exception, oldest first, one per line. */
QString messageLines(const ZEK::Exception & ex) {
	QStringList lines;
	for (const ZEK::Exception::MessageEntry & entry : ex.messageStack())
		lines << QString::fromStdString(entry.m_message);
	return lines.join("\n");
}

} // namespace


KorClimateDataPreviewWidget::KorClimateDataPreviewWidget(QWidget * parent) :
	QWidget(parent),
	m_chartModel(new GRAFO::LineSeriesContentModel(this)),
	m_chart(new GRAFO::Chart(this)),
	m_messageBrowser(new QTextBrowser(this)),
	m_reloadButton(new QPushButton(tr("Reload data from data file"), this))
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(0, 0, 0, 0);
	layout->addWidget(m_chart);
	layout->addWidget(m_messageBrowser);
	layout->addWidget(m_reloadButton);
	m_chart->setMinimumSize(200, 200);
	m_chart->setModel(m_chartModel);
	m_messageBrowser->setVisible(false);
	connect(m_reloadButton, &QPushButton::clicked, this, &KorClimateDataPreviewWidget::onUpdateClicked);
}


void KorClimateDataPreviewWidget::setClimateData(const ClimateCond & cc) {
	m_cc = cc;
	// Set before the checks below, so the button stays in view when the data file fails to load
	// and the user can correct the file and try again.
	m_reloadButton->setVisible(cc.m_kind == ClimateCond::CK_TabulatedData);
	m_messageBrowser->setVisible(false);
	m_chart->setVisible(true);

	// The kind test relies on the order of the enumeration: CK_External and whatever follows it is
	// not drawn here. A tabulated condition also needs a valid file name before reading starts.
	if (cc.m_type >= ClimateCond::NUM_CT || cc.m_kind >= ClimateCond::CK_External
		|| (cc.m_kind == ClimateCond::CK_TabulatedData && !cc.m_filename.isValid()))
	{
		showMessage(tr("No data available or bad/missing parametrization."));
		return;
	}
	try {
		// On false the message is already on screen, so returning at once keeps it there and
		// leaves the chart hidden.
		if (cc.m_kind == ClimateCond::CK_TabulatedData && !readTabulatedData())
			return;
		// Has to run after readTabulatedData has stored the series and before drawCurve, which
		// reads m_preparedData and calls calcCurrentValue.
		m_cc.prepareCalculation();
		drawCurve();
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		showMessage(tr("Error reading CCD file/computing data, error message was:\n%1").arg(QString::fromStdString(ex.what())));
	}
	catch (std::exception & ex) {
		showMessage(tr("Error reading CCD file/computing data, error message was:\n%1").arg(QString::fromStdString(ex.what())));
	}
}


void KorClimateDataPreviewWidget::showMessage(const QString & msg) {
	m_chart->setVisible(false);
	m_messageBrowser->setVisible(true);
	// Plain text, so that characters such as < in a path or an error text are not taken as markup.
	m_messageBrowser->setPlainText(msg);
}


void KorClimateDataPreviewWidget::onUpdateClicked(bool /*isClicked*/) {
	if (m_cc.m_kind == ClimateCond::CK_TabulatedData) {
		// setClimateData takes a reference and changes m_cc while it works; the copy keeps source
		// and target separate objects.
		const ClimateCond cc = m_cc;
		setClimateData(cc);
	}
}


// Picks the reader by file suffix, brings the result into one common form (time points, values,
// quantity, unit) and stores it in m_cc at the very end, so a failed read sets no new series. The
// path is resolved in a local variable, and a reload starts from m_cc.m_filename again.
bool KorClimateDataPreviewWidget::readTabulatedData() {
	ZEK::Path path;
	int column = 1;
	m_cc.m_filename.splitIndexSuffix(path, column);
	// Column 0 holds the times, so an index below 1 falls back to the first value column. The
	// index matters in the csv and tsv branch alone.
	if (column < 1)
		column = 1;
	KorProjectHandler * handler = KorProjectHandler::instance();
	int startYear = 0;
	// Without a valid project the path keeps its placeholders and the start year stays 0.
	if (handler != nullptr && handler->isValid()) {
		path = handler->replacePathPlaceholders(path);
		startYear = handler->project().m_init.m_intpara[KORVINA::Init::IP_StartYear].value;
	}

	const QString readError = tr("Error reading climate data file, error message was:\n%1");
	std::vector<double> timePoints;
	std::vector<double> values;
	std::string quantity;
	ZEK::Unit valueUnit;
	const std::string extension = ZEK::toLower(path.extension());
	try {
		if (extension == "ccd") {
			std::string comment;
			std::string errorLine;
			WTX::ClimateDataLoader loader;
			const int code = loader.readCCDFile(path, timePoints, values, comment, quantity, valueUnit, errorLine);
			// The ccd reader reports failure through its return code, so this branch shows the
			// message itself instead of leaving it to the catch block below.
			if (code != 0) {
				showMessage(readError.arg(QString::fromStdString(WTX::ClimateDataLoader::errorMessage(code, path, errorLine))));
				return false;
			}
		}
		else if (extension == "csv" || extension == "tsv") {
			// both are tab-separated, as the solver reads them
			ZEK::CSVReader reader;
			reader.m_separationCharacter = '\t';
			reader.read(path, false, true);
			if (reader.m_values.empty())
				throw ZEK::Exception(tr("Empty file.").toStdString(), LOCATION);
			// n counts from 0 and includes the time column: with 3 columns, n = 1 and n = 2 are
			// accepted and n = 3 is refused. The check has to come before n is used as an index.
			const unsigned int n = static_cast<unsigned int>(column);
			if (reader.m_nColumns < 2 || n >= reader.m_nColumns)
				throw ZEK::Exception(tr("Not enough columns.").toStdString(), LOCATION);
			quantity = reader.m_captions[n];
			// There may be fewer units than columns; a missing or empty unit is replaced by "-".
			std::string unitText = reader.m_units.size() > n ? reader.m_units[n] : std::string();
			if (unitText.empty())
				unitText = "-";
			ZEK::Unit timeUnit;
			// The inner try gives both units the same short message. The new exception is then
			// caught by the outer handler, which displays it.
			try {
				valueUnit = ZEK::Unit(unitText);
				timeUnit = ZEK::Unit(reader.m_units.empty() ? std::string() : reader.m_units[0]);
			}
			catch (ZEK::Exception &) {
				throw ZEK::Exception(tr("Undefined/unknown unit.").toStdString(), LOCATION);
			}
			ZEK::UnitVector times;
			times.m_unit = timeUnit;
			for (const std::vector<double> & row : reader.m_values) {
				times.m_data.push_back(row[0]);
				values.push_back(row[n]);
			}
			// The curve is drawn from times in seconds, so a file with hours 0, 1, 2 goes on as 0,
			// 3600, 7200.
			times.convert(ZEK::Unit("s"));
			timePoints = times.m_data;
		}
		else if (extension == "k6o" || extension == "k6b") {
			TABLO::Tablo tablo;
			tablo.read(path);
			timePoints = tablo.m_timePoints;
			values = tablo.dataVector();
			quantity = tablo.m_quantityKW;
			valueUnit = ZEK::Unit(tablo.m_valueUnit);
		}
		else {
			// An unsupported suffix is reported with the loader's own text for code 1, in the same
			// frame as the other read errors.
			showMessage(readError.arg(QString::fromStdString(WTX::ClimateDataLoader::errorMessage(1, path, std::string()))));
			return false;
		}
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		showMessage(readError.arg(messageLines(ex)));
		return false;
	}

	if (!m_cc.flagOn(ClimateCond::CF_UseInterpolation) && !timePoints.empty()) {
		// steps: each value holds until just before the next time point
		std::vector<double> stepTimes;
		std::vector<double> stepValues;
		stepTimes.reserve(2 * timePoints.size());
		stepValues.reserve(2 * timePoints.size());
		// Turns n points into 2n - 1. Times 0, 3600, 7200 with values 5, 7, 6 become times 0,
		// 3599.99999, 3600, 7199.99999, 7200 with values 5, 5, 7, 7, 6. Times and values must have
		// equal length, and neighbouring times must be more than 1e-5 s apart to keep rising.
		for (std::size_t i = 0; i < timePoints.size(); ++i) {
			if (i > 0) {
				stepTimes.push_back(timePoints[i] - 1e-5);
				stepValues.push_back(values[i - 1]);
			}
			stepTimes.push_back(timePoints[i]);
			stepValues.push_back(values[i]);
		}
		timePoints.swap(stepTimes);
		values.swap(stepValues);
	}
	m_cc.setData(startYear, timePoints, values, quantity, valueUnit);
	return true;
}


// Fills m_xData in seconds and m_yData in the base unit, whatever the kind, and converts both to
// display units once at the end. Each case also chooses the time unit of the axis.
void KorClimateDataPreviewWidget::drawCurve() {
	const ZEK::Unit valueUnit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", m_cc.m_type));
	// Fresh vectors drop the points of the last curve; the sine case appends and would otherwise
	// continue behind them.
	m_yData = ZEK::UnitVector();
	m_xData = ZEK::UnitVector();
	m_yData.m_unit = ZEK::Unit(valueUnit.baseId());
	m_xData.m_unit = ZEK::Unit("s");
	std::string timeUnit = "s";

	switch (m_cc.m_kind) {
		case ClimateCond::CK_Sinus:
		case ClimateCond::CK_DoubleSinus: {
			const ZEK::Parameter & period1 = m_cc.m_para[ClimateCond::CP_OscPeriod1];
			const ZEK::Parameter & period2 = m_cc.m_para[ClimateCond::CP_OscPeriod2];
			const double p1 = period1.value;
			const double p2 = m_cc.paraSet(ClimateCond::CP_OscPeriod2) ? period2.value : 0;
			// The longer period is sampled, so that the slower wave is seen in full. An unset
			// second period counts as 0 and has no influence.
			const double p = std::max(p1, p2);
			for (int i = 0; i <= 3000; ++i) {
				// 3001 points including both ends: a period of 86400 s gives steps of 28.8 s, and
				// i = 3000 lands on 86400 exactly.
				const double t = i * p / 3000;
				m_cc.calcCurrentValue(static_cast<unsigned int>(m_cc.m_dataStartYear), t);
				m_xData.m_data.push_back(t);
				m_yData.m_data.push_back(m_cc.m_currentValue);
			}
			// The axis takes the unit of the period that set the range; when both are equal, the
			// first one wins.
			if (m_cc.paraSet(ClimateCond::CP_OscPeriod1) && (!m_cc.paraSet(ClimateCond::CP_OscPeriod2) || p1 >= p2))
				timeUnit = period1.IO_unit.name();
			else
				timeUnit = period2.IO_unit.name();
		} break;
		case ClimateCond::CK_TabulatedData:
			m_xData.m_data = m_cc.m_preparedData.x();
			m_yData.m_data = m_cc.m_preparedData.y();
			// The last time value decides the unit; an empty series keeps "s", since back() needs
			// at least one element.
			if (!m_xData.m_data.empty())
				timeUnit = ZEK::Time::bestTimeUnit(m_xData.m_data.back());
			break;
		default: {
			// Two equal points are enough for a flat line; 86400 s is shown as 1 d.
			const double value = m_cc.m_para[ClimateCond::CP_ConstantValue].value;
			m_xData.m_data = { 0, 86400 };
			m_yData.m_data = { value, value };
			timeUnit = "d";
		} break;
	}
	m_xData.convert(ZEK::Unit(timeUnit));
	m_yData.convert(valueUnit);

	// Removes the previous curve first, since a data set is added below and not replaced.
	m_chartModel->clear();
	m_chartModel->setChartData(false, GRAFO::AbstractChartModel::LegendVisible);
	m_chartModel->setChartData(QString(), GRAFO::AbstractChartModel::TitleText);
	m_chartModel->setAxisData(tr("%1 [%2]").arg(KeywordListQt::description("ClimateCond::condition_t", m_cc.m_type),
		QString::fromStdString(valueUnit.name())), GRAFO::AbstractCartesianChartModel::YAxis,
		GRAFO::AbstractCartesianChartModel::AxisTitleText);
	m_chartModel->setAxisData(tr("Time [%1]").arg(QString::fromStdString(timeUnit)),
		GRAFO::AbstractCartesianChartModel::XAxis, GRAFO::AbstractCartesianChartModel::AxisTitleText);
	m_chartModel->addDataSet(m_xData, m_yData, QString());
}
