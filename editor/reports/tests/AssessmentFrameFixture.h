#ifndef AssessmentFrameFixtureH
#define AssessmentFrameFixtureH

// The fixture of the assessment frame tests: the small wall of OutputReportFixture.h in a scratch
// directory, the report's data and settings and a page to lay the frames out on.

#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <KORVINA/Project.h>
#include <Panelo/ReportData.h>

#include "KorReportSettings.h"
#include "OutputReportFixture.h"

namespace OutputReportTest {

class AssessmentFrameFixture : public ::testing::Test {
protected:
	void SetUp() override {
		QLocale::setDefault(QLocale::c());
		ASSERT_TRUE(m_dir.isValid());
		m_project = wallProject(m_dir.path());
	}

	/*! Loads the results (of \a layers layers) into the report's data and lays out a new frame on it. */
	template <typename FrameType, typename ReportType>
	std::unique_ptr<FrameType> layOut(ReportType & report, unsigned int layers = 0) {
		report.setReportData(&m_data);
		// the run of the results was computed from the project as it is
		if (QDir(m_dir.path() + "/wall/results").exists())
			writeInputRecord(m_dir.path(), m_project);
		report.outputReportData().setProject(&m_project);
		report.outputReportData().load(layers);
		report.m_textProperties.update(report.m_textDocument, &m_device);
		std::unique_ptr<FrameType> frame(new FrameType(&report, report.m_textDocument));
		frame->update(&m_device, 900);
		return frame;
	}

	QTemporaryDir								m_dir;
	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	QImage										m_device{1000, 1400, QImage::Format_RGB32};
};

} // namespace OutputReportTest

#endif // AssessmentFrameFixtureH
