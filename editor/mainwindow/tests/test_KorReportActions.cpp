// The report actions of the main window on a fresh configuration and on results that cannot be
// read: what the preview opens with and what the user is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QToolBox>

#include <Panelo/Dialogs.h>
#include <Panelo/ReportPreview.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorReportSettings.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowReportActionTests";

/*! What a report preview opened with. */
struct PreviewSeen {
	QString	title;
	QString	openPage;
	QString	fontSize;
};

class KorReportActionsTest : public ::testing::Test {
protected:
	static void SetUpTestSuite() { KorResources::init(); }

	void SetUp() override {
		m_settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		// a fresh configuration: the report settings are read from an empty store
		QSettings store(ORGANIZATION, APPLICATION);
		m_settings->m_reportSettings->read(store);
		m_settings->m_dontUseNativeDialogs = true;
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_critical.push_back(title + ": " + text); };
		Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
			if (Panelo::ReportPreview * preview = qobject_cast<Panelo::ReportPreview *>(&d)) {
				PreviewSeen seen;
				seen.title = preview->windowTitle();
				if (QToolBox * pages = preview->findChild<QToolBox *>("toolBox"))
					seen.openPage = pages->itemText(pages->currentIndex());
				if (QComboBox * size = preview->findChild<QComboBox *>("comboBoxFontSize"))
					seen.fontSize = size->currentText();
				m_previews.push_back(seen);
			}
			return int(QDialog::Rejected);
		};
		MainWindowTest::declineDataUpgrade();
	}
	void TearDown() override {
		m_window.reset();
		m_settings.reset();
		Panelo::Dialogs::restoreDefaults();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	/*! Opens a copy of the example Wall1D with the assessments switched on; results is the
		directory the solver would write into. */
	void openWall1D(const char * assessments) {
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", m_dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		const QString file = QString::fromStdString(m_dir.path("Wall1D/Wall1D.k6p"));
		QFile f(file);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QString text = QString::fromUtf8(f.readAll());
		f.close();
		text.replace("</KorvinaProject>", QString("<Assessments><AssessmentTypes>%1</AssessmentTypes></Assessments>"
												  "</KorvinaProject>").arg(assessments));
		ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
		f.write(text.toUtf8());
		f.close();
		m_window.reset(new KorMainWindow);
		m_window->show();
		m_window->projectHandler().loadProject(m_window.get(), file, false);
		ASSERT_TRUE(m_window->projectHandler().isValid());
	}
	void invoke(const char * slot) {
		ASSERT_TRUE(QMetaObject::invokeMethod(m_window.get(), slot, Qt::DirectConnection)) << slot;
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	std::unique_ptr<KorMainWindow>		m_window;
	QStringList							m_critical;
	std::vector<PreviewSeen>			m_previews;
};

} // namespace


TEST_F(KorReportActionsTest, FreshSettingsOpenReportsWithContent) {
	openWall1D("MoistureAccumulation,MoldGrowth");
	const KorReportSettings & report = *m_settings->m_reportSettings;
	invoke("on_actionReportsInputData_triggered");
	for (int frame : { 2, 4, 5 })
		EXPECT_TRUE(report.isFrameActivated(frame)) << frame;
	invoke("on_actionReportsOutputData_triggered");
	// the assessments the project switched on, and only those
	EXPECT_TRUE(report.isFrameActivated(9));
	EXPECT_FALSE(report.isFrameActivated(10));
	EXPECT_TRUE(report.isFrameActivated(11));

	ASSERT_EQ(m_previews.size(), 2u);
	EXPECT_EQ(m_previews[0].openPage, "Input data");
	EXPECT_EQ(m_previews[1].openPage, "Output data");
	for (const PreviewSeen & p : m_previews)
		EXPECT_EQ(p.fontSize, QString::number(report.m_reportFont.pointSize())) << p.title.toStdString();

	// once chosen, the frames stay as the user left them
	m_settings->m_reportSettings->m_activatedFrames.erase(11);
	invoke("on_actionReportsOutputData_triggered");
	EXPECT_FALSE(report.isFrameActivated(11));
}


TEST_F(KorReportActionsTest, UnreadableResultFileIsNamedAndTheReportOpens) {
	openWall1D("MoistureAccumulation");
	const std::string unreadable = m_dir.write("Wall1D/Wall1D/results/Internal_MoistMassIntegral.k6o",
											   "K6OAPQX! 007.000\nTYPE = NOTHING\nthis is no result file\n");
	invoke("on_actionReportsOutputData_triggered");
	// the fixture's results come without the record of their inputs, which the report names too
	ASSERT_GE(m_critical.size(), 1) << m_critical.join("\n").toStdString();
	for (int i = 1; i < m_critical.size(); ++i)
		EXPECT_TRUE(m_critical[i].contains("hold no record of the input")) << m_critical[i].toStdString();
	EXPECT_TRUE(m_critical[0].startsWith("Assessment report: The result file '"
										 + QString::fromStdString(unreadable) + "' could not be read:"))
		<< m_critical[0].toStdString();
	ASSERT_EQ(m_previews.size(), 1u);
	EXPECT_EQ(m_previews[0].title, "Assessment report");
}
