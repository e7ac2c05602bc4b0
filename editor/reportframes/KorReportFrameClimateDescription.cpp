/*
 * Builds the report frame that describes the location climate: a title, a two-column table with
 * station data, mean temperature and rain load, and a text with notes and the file's comment.
 * update() drops the earlier items, loads the climate file, integrates temperature and rain over
 * the time they cover, fills the table and then joins the notes from fileNotes() with the comment.
 * The items point to the title, table and message objects that the frame keeps for its whole life,
 * so items are dropped before those objects are deleted. A missing location or a ZEK exception
 * while reading ends in a message in the frame instead.
 */
#include "KorReportFrameClimateDescription.h"

#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <cmath>
#include <fstream>
#include <string>

#include <QStringList>

#include <KORVINA/PhysicalRange.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/StringUtils.h>

#include "KorReportFrameClimateData.h"
#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

namespace {

/*! The value text, followed by the hours whose values are missing when there are any. */
QString withMissingNote(const QString & value, double missingHours) {
	// Written as a negated comparison so that NaN, like 0 or a negative number, returns the value
	// without a note.
	if (!(missingHours > 0))
		return value;
	// The hours are rounded to whole ones, so 0.4 missing hours would read as 0 h.
	return KorReportFrameClimateDescription::tr("%1 (values missing for %L2 h)").arg(value).arg(missingHours, 0, 'f', 0);
}

/*! The data rows of an EPW file (the lines after its eight header lines that are not empty). */
std::size_t epwDataRows(const ZEK::Path & file) {
	std::ifstream in;
	// A file that cannot be opened counts as 0 rows, which makes fileNotes() leave out its note on
	// surplus hours.
	if (!ZEK::openInputFileStream(in, file))
		return 0;
	std::string line;
	std::size_t lines = 0, rows = 0;
	while (std::getline(in, line)) {
		if (++lines > 8 && line.find_first_not_of(" \t\r") != std::string::npos)
			++rows;
	}
	return rows;
}

} // namespace


// Collects the notes in two steps: the row count for EPW files, then a range check of five
// components of the loaded data. The loader must already have read the same file, since its
// skipped leap day values enter the row comparison.
QStringList KorReportFrameClimateDescription::fileNotes(const ZEK::Path & file, const WTX::ClimateDataLoader & loader) {
	QStringList notes;
	if (ZEK::equalNoCase(file.extension(), "epw")) {
		const std::size_t rows = epwDataRows(file);
		// Values of 29 February that were left out do not count as surplus: with 24 skipped, 8784
		// rows give no note, while 17520 rows do.
		if (rows > 8760 + loader.m_leapDayValuesSkipped)
			notes << tr("The file holds %1 h; the first year (8760 h) is used.").arg(rows);
	}
	// One component to check. A loaded value is turned into the unit of the range check by value *
	// m_toBase + m_offset: an air temperature of 20 becomes 293.15, a relative humidity of 50
	// becomes 0.5.
	struct Check {
		WTX::ClimateDataLoader::ClimateComponents	m_component;
		KORVINA::PhysicalRange::Quantity			m_quantity;
		double										m_toBase;
		double										m_offset;
		const char *								m_name;
	};
	// QT_TRANSLATE_NOOP just marks the names for the translation tools. The table is static and
	// built once, so the names are translated by tr() where the note is written and follow the
	// language in use then.
	static const Check CHECKS[] = {
		{ WTX::ClimateDataLoader::Temperature, KORVINA::PhysicalRange::Temperature, 1, 273.15,
		  QT_TRANSLATE_NOOP("KorReportFrameClimateDescription", "air temperature") },
		{ WTX::ClimateDataLoader::RelativeHumidity, KORVINA::PhysicalRange::RelativeHumidity, 0.01, 0,
		  QT_TRANSLATE_NOOP("KorReportFrameClimateDescription", "relative humidity") },
		{ WTX::ClimateDataLoader::DirectRadiationNormal, KORVINA::PhysicalRange::ShortWaveRadiation, 1, 0,
		  QT_TRANSLATE_NOOP("KorReportFrameClimateDescription", "direct radiation") },
		{ WTX::ClimateDataLoader::DiffuseRadiationHorizontal, KORVINA::PhysicalRange::ShortWaveRadiation, 1, 0,
		  QT_TRANSLATE_NOOP("KorReportFrameClimateDescription", "diffuse radiation") },
		{ WTX::ClimateDataLoader::LongWaveCounterRadiation, KORVINA::PhysicalRange::LongWaveRadiation, 1, 0,
		  QT_TRANSLATE_NOOP("KorReportFrameClimateDescription", "long-wave counter radiation") },
	};
	for (const Check & c : CHECKS) {
		const std::vector<double> & values = loader.m_data[c.m_component];
		int count = 0;
		std::size_t first = 0;
		std::string reason;
		for (std::size_t i = 0; i < values.size(); ++i) {
			if (!std::isfinite(values[i]) || WTX::isMissingClimateValue(values[i]))
				continue;	// a missing value, named with the means
			// The check returns a text that explains the problem; an empty text means the value is
			// within the range.
			const std::string problem = KORVINA::PhysicalRange::problem(c.m_quantity, values[i]*c.m_toBase + c.m_offset);
			if (problem.empty())
				continue;
			// The first bad value supplies the hour and the reason; later ones just raise the
			// count, so a component adds one note at most.
			if (count++ == 0) {
				first = i;
				// The reason is put in brackets in the middle of a sentence, so its final full
				// stop is cut off. back() needs a text that is not empty, which the check above
				// ensures.
				reason = problem.back() == '.' ? problem.substr(0, problem.size() - 1) : problem;
			}
		}
		// The index counts from 0 and the note from 1: a first bad value at index 0 is reported as
		// hour 1.
		if (count > 0)
			notes << tr("%n value(s) of the %1 lie outside the physical range (%2; the first in hour %3 of the "
						"file): the charts and sums show them as they are.", nullptr, count)
						 .arg(tr(c.m_name), QString::fromStdString(reason).toHtmlEscaped())
						 .arg(static_cast<qulonglong>(first + 1));
	}
	return notes;
}


KorReportFrameClimateDescription::KorReportFrameClimateDescription(KorReportLocationClimate * report,
																   QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_locationReport(report),
	m_title(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize())),
	m_message(new Panelo::TextFrame(textDocument))
{
}


// The text frames and the table were created with new in the constructor and are deleted here by
// hand.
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
	// The descent of the first heading font serves as the unit for the gaps between items.
	const double L = m_report->m_textProperties.m_h1.descent;

	m_title->setText(QString("<h2>%1</h2>").arg(tr("Location (outdoor) climate description")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_title, device, width, L, 0, false));

	const ZEK::Path file = KorReportFrameClimateData::climateFile(m_locationReport->project());
	// Without a climate file the frame holds the title and one line. The base update still has to
	// run before the return, as it measures the frame.
	if (!file.isValid()) {
		m_message->setText(QString("<h2>%1</h2>").arg(tr("No location set.")));
		addItem(new Panelo::ReportFrameItemTextFrame(m_message, device, width, L, 0, true));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	// The title item is already in place, so a failure in this block leaves the title followed by
	// the error text. Exceptions of types not derived from ZEK::Exception pass on to the caller.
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
		// The cast gives null for settings of another type, and the table then keeps the default
		// format.
		const KorReportSettings * settings = dynamic_cast<const KorReportSettings *>(m_report->m_reportSettings);
		Panelo::TableFormat format;
		if (settings != nullptr)
			format = settings->m_tableFormat;
		m_table->setFormat(format.adjusted(2, 6, 0, width));
		m_table->setColumnWidthsPercent({30, 70});

		const QStringList labels = {tr("City"), tr("Country"), tr("WMO Code"), tr("Source"),
									tr("Mean temperature"), tr("Rain load")};
		QString meanTemperature = tr("No data");
		// The mean is taken over the covered time alone: an integral of 87600 over 8760 h gives
		// 10.0 C. With no covered time there is nothing to divide by, and "No data" stays.
		if (temperature.m_duration > 0)
			meanTemperature = withMissingNote(tr("%L1 C").arg(temperature.m_integral / temperature.m_duration, 0, 'f', 1),
											  temperature.m_missingDuration);
		QString rainLoad = tr("No data");
		if (rain.m_duration > 0) {
			// The rain text gets both the covered time and the whole period, which is the covered
			// plus the missing time.
			rainLoad = withMissingNote(KorReportFrameClimateData::rainAmountText(rain.m_integral, rain.m_duration,
				rain.m_duration + rain.m_missingDuration, 0),
									   rain.m_missingDuration);
		}
		// The order must match the labels above, because the loop below pairs both lists by index.
		// Texts from the file are escaped so that characters such as '<' appear as text and not as
		// markup.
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
		// what the file holds beyond the year the simulation uses, and values no climate can have
		QStringList notes = fileNotes(file, loader);
		// The notes go in front of what has been gathered so far, so the final order is notes,
		// leap day sentence, file comment.
		if (!notes.isEmpty())
			comment = notes.join("<br>") + (comment.isEmpty() ? QString() : "<br>" + comment);
		// Windows line endings are replaced first; the other way round, each would leave a stray
		// '\r' before its break. Escaping was done earlier, so the <br> tags added here stay
		// markup.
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
