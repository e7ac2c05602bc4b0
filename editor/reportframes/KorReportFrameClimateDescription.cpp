#include "KorReportFrameClimateDescription.h"

#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "KorReportFrameClimateData.h"
#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

KorReportFrameClimateDescription::KorReportFrameClimateDescription(KorReportLocationClimate * report,
																   QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_locationReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize())),
	m_message(new Panelo::TextFrame(textDocument))
{
}


KorReportFrameClimateDescription::~KorReportFrameClimateDescription() {
	// items point to the tables and texts: drop them first
	m_items.clear();
	deleteSubFrames();
	delete m_message;
	delete m_table;
	delete m_title;
}


void KorReportFrameClimateDescription::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	const double L = m_report->m_textProperties.m_h1.descent;

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Location (outdoor) climate description")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, L, 0, false));

	const ZEK::Path file = KorReportFrameClimateData::climateFile(m_locationReport->project());
	if (!file.isValid()) {
		m_message->setText(QString("<h2>%1</h2>").arg(tr("No location set.")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	try {
		WTX::ClimateDataLoader loader;
		loader.readClimateData(file, false);
		const ZEK::UnitVector t = KorReportFrameClimateData::timeAxis(loader);
		const std::vector<double> & rain = loader.m_data[WTX::ClimateDataLoader::Rain];
		const std::vector<double> & temperature = loader.m_data[WTX::ClimateDataLoader::Temperature];
		// the series of a loaded file have equal lengths; stay inside all of them regardless
		const std::size_t n = std::min({rain.size(), temperature.size(), t.m_data.size()});
		double duration = 0;
		double temperatureIntegral = 0;
		double rainSum = 0;
		for (std::size_t i = 1; i < n; ++i) {
			const double dt = t.m_data[i] - t.m_data[i - 1];
			duration += dt;
			temperatureIntegral += (temperature[i - 1] + temperature[i]) / 2 * dt;
			rainSum += (rain[i - 1] + rain[i]) / 2 * dt;
		}
		rainSum *= KorReportFrameClimateData::perYearFactor(duration);

		const KorReportSettings * settings = dynamic_cast<const KorReportSettings *>(m_report->m_reportSettings);
		Panelo::TableFormat format;
		if (settings != nullptr)
			format = settings->m_tableFormat;
		m_table->setFormat(format.adjusted(2, 6, 0, width));
		m_table->setColumnWidthsPercent({30, 70});

		const QStringList labels = {tr("City"), tr("Country"), tr("WMO Code"), tr("Source"),
									tr("Mean temperature"), tr("Rain load")};
		const QString meanTemperature = duration > 0 ? tr("%L1 C").arg(temperatureIntegral / duration, 0, 'f', 1) : QString("-");
		const QString rainLoad = duration > 0 ? tr("%L1 mm/a").arg(rainSum, 0, 'f', 0) : QString("-");
		const QStringList values = {
			QString::fromStdString(loader.m_city).toHtmlEscaped(),
			QString::fromStdString(loader.m_country).toHtmlEscaped(),
			QString::fromStdString(loader.m_wmoCode).toHtmlEscaped(),
			QString::fromStdString(loader.m_source).toHtmlEscaped(),
			meanTemperature,
			rainLoad
		};
		for (int row = 0; row < labels.size(); ++row) {
			m_table->setCellText(0, static_cast<unsigned int>(row), labels[row], Qt::AlignLeft);
			m_table->setCellText(1, static_cast<unsigned int>(row), values[row], Qt::AlignLeft);
		}
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, L, 0, true));

		// the comment is the file's text, shown as it is written
		QString comment = QString::fromStdString(loader.m_comment).toHtmlEscaped();
		comment.replace("\r\n", "<br>");
		comment.replace('\n', "<br>");
		m_message->setText(comment);
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
	}
	catch (ZEK::Exception & ex) {
		m_message->setText(KorReportFrameClimateData::failureHeading(tr("Error while reading location data"), ex));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
	}
	Panelo::ReportFrameBase::update(device, width);
}
