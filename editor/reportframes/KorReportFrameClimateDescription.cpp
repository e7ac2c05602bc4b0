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

namespace {

/*! The value text, followed by the hours whose values are missing when there are any. */
QString withMissingNote(const QString & value, double missingHours) {
	if (!(missingHours > 0))
		return value;
	return KorReportFrameClimateDescription::tr("%1 (values missing for %L2 h)").arg(value).arg(missingHours, 0, 'f', 0);
}

} // namespace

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
		// missing values are left out one by one, together with the time each covers
		using KorReportFrameClimateData::CoveredIntegral;
		const CoveredIntegral temperature = KorReportFrameClimateData::coveredIntegral(t,
			loader.m_data[WTX::ClimateDataLoader::Temperature]);
		const CoveredIntegral rain = KorReportFrameClimateData::coveredIntegral(t,
			loader.m_data[WTX::ClimateDataLoader::Rain]);
		const KorReportSettings * settings = dynamic_cast<const KorReportSettings *>(m_report->m_reportSettings);
		Panelo::TableFormat format;
		if (settings != nullptr)
			format = settings->m_tableFormat;
		m_table->setFormat(format.adjusted(2, 6, 0, width));
		m_table->setColumnWidthsPercent({30, 70});

		const QStringList labels = {tr("City"), tr("Country"), tr("WMO Code"), tr("Source"),
									tr("Mean temperature"), tr("Rain load")};
		QString meanTemperature = tr("No data");
		if (temperature.m_duration > 0)
			meanTemperature = withMissingNote(tr("%L1 C").arg(temperature.m_integral / temperature.m_duration, 0, 'f', 1),
											  temperature.m_missingDuration);
		QString rainLoad = tr("No data");
		if (rain.m_duration > 0) {
			rainLoad = withMissingNote(KorReportFrameClimateData::rainAmountText(rain.m_integral, rain.m_duration,
				rain.m_duration + rain.m_missingDuration, 0),
									   rain.m_missingDuration);
		}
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

		// the comment is the file's text, shown as it is written; a leap day left out is said first
		QString comment = QString::fromStdString(loader.m_comment).toHtmlEscaped();
		if (loader.m_leapDayValuesSkipped > 0)
			comment = tr("The %n value(s) of 29 February in the file are left out: the simulation years have 365 days.",
						 nullptr, static_cast<int>(loader.m_leapDayValuesSkipped))
					+ (comment.isEmpty() ? QString() : "<br>" + comment);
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
