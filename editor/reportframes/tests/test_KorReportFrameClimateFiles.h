#ifndef test_KorReportFrameClimateFilesH
#define test_KorReportFrameClimateFilesH

// Synthetic WAC climate files and a laid-out location climate report for the climate frame
// tests: every value comes from a function of the row index, so a test knows what the frames read.

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <QDateTime>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/Table.h>

#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

namespace ClimateReportTest {

/*! Content of a synthetic WAC file (hourly rows). */
struct WacContent {
	/*! Number of rows; other than 8760 the file gets a time column (from 2001-01-01 00:00). */
	unsigned int						m_rows = 8760;
	std::string							m_city = "Testhausen";
	std::string							m_comment = "Synthetic test climate";
	std::function<double(unsigned int)>	m_temperature = [](unsigned int) { return 10.0; };
	std::function<double(unsigned int)>	m_rain = [](unsigned int) { return 0.0; };
	std::function<double(unsigned int)>	m_windDirection = [](unsigned int) { return 180.0; };
	std::function<double(unsigned int)>	m_windSpeed = [](unsigned int) { return 3.0; };
	/*! Air pressure in Pa. */
	std::function<double(unsigned int)>	m_pressure = [](unsigned int) { return 101325.0; };
};

/*! Writes the WAC file to path and returns the path. */
inline std::string writeWacFile(const std::string & path, const WacContent & content = WacContent()) {
	const bool withTime = content.m_rows != 8760;
	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << "WAC\n10\n" << content.m_city << "\n" << content.m_comment << "\n"
		<< "13.74\tlongitude\n51.05\tlatitude\n112\televation\n1\ttime zone\n1\ttime step\n"
		<< content.m_rows << "\tlines\n" << (withTime ? 9 : 8) << "\tcolumns\n"
		<< "TA\tHREL\tISDH\tISD\tWD\tWS\tPSTA\tRN" << (withTime ? "\tTIME" : "") << "\n";
	const QDateTime start(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
	for (unsigned int h = 0; h < content.m_rows; ++h) {
		// a little sun around noon, so that the radiation charts have something to show
		const unsigned int hourOfDay = h % 24;
		const double direct = hourOfDay >= 10 && hourOfDay <= 14 ? 300 : 0;
		const double diffuse = hourOfDay >= 8 && hourOfDay <= 16 ? 100 : 0;
		out << content.m_temperature(h) << "\t0.8\t" << direct << "\t" << diffuse << "\t"
			<< content.m_windDirection(h) << "\t" << content.m_windSpeed(h) << "\t"
			<< content.m_pressure(h) / 100 << "\t" << content.m_rain(h);
		if (withTime)
			out << "\t" << start.addSecs(3600 * static_cast<qint64>(h)).toString("yyyy-MM-dd hh:mm").toStdString();
		out << "\n";
	}
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << out.str();
	return path;
}


/*! A location climate report on a project whose climate file the test chooses, laid out on an image. */
class ReportFixture : public ::testing::Test {
protected:
	void SetUp() override {
		QLocale::setDefault(QLocale::c());
	}
	void TearDown() override {
		QLocale::setDefault(QLocale::c());
	}

	void setClimateFile(const std::string & path) {
		m_project.m_init.m_climateDataFilePath = ZEK::Path(path);
	}

	/*! Builds the report's frames anew and lays out the frame of the id; null when there is none. */
	template <typename FrameType>
	FrameType * layOut(int frameId) {
		m_report.reset(new KorReportLocationClimate(&m_settings, 10));
		m_report->setReportData(&m_data);
		m_report->m_textProperties.update(m_report->m_textDocument, &m_device);
		for (const auto & entry : m_report->frames()) {
			if (entry.first == frameId) {
				FrameType * frame = dynamic_cast<FrameType *>(entry.second);
				if (frame != nullptr)
					frame->update(&m_device, WIDTH);
				return frame;
			}
		}
		return nullptr;
	}

	/*! The table of item index of a frame; fails the test when the item is no table. */
	static Panelo::Table * tableOf(const Panelo::ReportFrameBase & frame, std::size_t index) {
		if (index >= frame.items().size())
			return nullptr;
		const Panelo::ReportFrameItemTable * item = dynamic_cast<const Panelo::ReportFrameItemTable *>(frame.items()[index].get());
		return item != nullptr ? item->table() : nullptr;
	}

	/*! Plain texts of all document elements of the frame, one per line. */
	static QString frameText(Panelo::ReportFrameBase & frame) {
		QStringList texts;
		for (const Panelo::ReportDocumentElement & element : frame.documentElements())
			texts << element.htmlText;
		return texts.join("\n");
	}

	static constexpr double					WIDTH = 900;
	KorvinaTest::ScratchDir					m_dir;
	KORVINA::Project						m_project;
	KorReportSettings						m_settings;
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	QImage									m_device{1000, 1400, QImage::Format_RGB32};
	std::unique_ptr<KorReportLocationClimate>	m_report;
};

} // namespace ClimateReportTest

#endif // test_KorReportFrameClimateFilesH
