// The output reports with their frames and the pages of their preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <PLANO/Sketch2DDialog.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportPreview.h>

#include "KorReportOutput1D.h"
#include "KorReportOutput1DAssessmentPageWidget.h"
#include "KorReportOutput1DFramesPageWidget.h"
#include "KorReportOutput2D.h"
#include "KorReportOutput2DSketchPageWidget.h"
#include "KorReportPreviewMoistAccumulationSettingsWidget.h"
#include "KorReportPreviewMouldCheckSettingsWidget.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;

namespace {

/*! The wall with finished results of every assessment, its 1D report and settings. */
class OutputReportPages : public ::testing::Test {
protected:
	void SetUp() override {
		// A fatal failure here makes GoogleTest skip the test body, so no test runs without its
		// directory.
		ASSERT_TRUE(m_dir.isValid());
		m_project = wallProject(m_dir.path());
		// The tests delete this restart file again when they need a project without finished
		// results.
		writeRestartFile(m_dir.path(), { 2*YEAR });
		// The total mass rises by 5 % from 10.0 to 10.5 and then by just under 1 % to 10.6.
		writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral.k6o", yearlyTimes(3), { 10.0, 10.5, 10.6 });
		// One file per material layer: layer 0 gets 1.0, 1.1, 1.2 and layer 1 gets 2.0, 2.1, 2.2.
		// Together with the total they make the three series the 1D report is expected to find.
		for (int i = 0; i < 2; ++i)
			writeMoistureMass(m_dir.path(), "Internal_MoistMassIntegral_1h_" + std::to_string(i) + ".k6o",
							  yearlyTimes(3), { 1.0 + i, 1.1 + i, 1.2 + i });
		m_settings.m_activatedFrames = { 2, 3, 4, 9, 10, 11 };
	}
	// The sketch page test installs a hook that captures its local variables by reference.
	// Restoring the defaults, which also happens after a failed assertion, keeps later tests from
	// calling into a finished one.
	void TearDown() override { Panelo::Dialogs::restoreDefaults(); }

	// Keeps the order of the frames, so the comparisons check the sequence as well as the set.
	static std::vector<int> frameIds(const Panelo::Report & report) {
		std::vector<int> ids;
		for (const auto & f : report.frames())
			ids.push_back(f.first);
		return ids;
	}

	// Finds a child by its object name. The result is null when the name or the type does not
	// match, and the callers use it unchecked, so renaming a widget means changing the tests too.
	template <typename T>
	static T * child(QWidget & w, const char * name) { return w.findChild<T *>(name); }

	QTemporaryDir								m_dir;
	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	// Points to m_project, which is declared earlier and so outlives it. SetUp() assigns into that
	// same object, and later changes to the project are seen through this pointer.
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
};

} // namespace


TEST_F(OutputReportPages, framesOfTheReports) {
	KorReportOutput1D report1D(&m_settings, 10);
	report1D.setReportData(&m_data);
	EXPECT_EQ(frameIds(report1D), (std::vector<int>{ 2, 3, 4, 9, 10, 11 }));
	// the layers are the material assignments A and B
	EXPECT_EQ(report1D.outputReportData().m_series.size(), 3u);
	// Setting the same data a second time must rebuild the frames, not append them again.
	report1D.setReportData(&m_data);
	EXPECT_EQ(frameIds(report1D), (std::vector<int>{ 2, 3, 4, 9, 10, 11 }));

	KorReportOutput2D report2D(&m_settings, 10);
	report2D.setReportData(&m_data);
	// Frame 11 is activated in the settings too, but the 2D report does not offer it.
	EXPECT_EQ(frameIds(report2D), (std::vector<int>{ 2, 3, 4, 9, 10 }));
	// 2D reports try no layer files
	EXPECT_EQ(report2D.outputReportData().m_series.size(), 1u);
	// Index 2 is the third frame in the list above, the one with id 4.
	const auto * sketchFrame = dynamic_cast<const KorReportFrameBase *>(report2D.frames()[2].second);
	ASSERT_NE(sketchFrame, nullptr);
	EXPECT_EQ(sketchFrame->frameType(), 4);
}


TEST_F(OutputReportPages, framesPageSwitchesTheMouldFrame) {
	KorReportOutput1D report(&m_settings, 10);
	report.setReportData(&m_data);
	Panelo::ReportPreview preview(&report, &m_data);
	KorReportOutput1DFramesPageWidget * page = new KorReportOutput1DFramesPageWidget(&preview);
	preview.addPageWidget("Output data", page);
	ASSERT_EQ(page->checkBoxes().size(), 6u);
	QCheckBox * mould = page->checkBoxes().back();
	EXPECT_EQ(mould->text(), "Mould growth");
	// the preview sets the boxes from the settings when it is shown
	mould->setChecked(true);
	// click() toggles the box and emits clicked(), while setChecked() emits no clicked(). Starting
	// from checked, the first click switches frame 11 off and the second switches it on again.
	mould->click();
	EXPECT_FALSE(m_settings.isFrameActivated(11));
	mould->click();
	EXPECT_TRUE(m_settings.isFrameActivated(11));
}


TEST_F(OutputReportPages, moistureAccumulationThresholdTakesEveryVisibleChange) {
	KorReportOutput1D report(&m_settings, 10);
	report.setReportData(&m_data);
	KorReportPreviewMoistAccumulationSettingsWidget w(nullptr);
	QDoubleSpinBox * box = child<QDoubleSpinBox>(w, "doubleSpinBoxStabilityPercentage");
	// Neighbouring values one step of the box apart, upwards and downwards, and two unchanged
	// ones. In binary floating point 0.57 * 100 lies just below 57, so comparing truncated
	// hundredths would see 56 for both 0.56 and 0.57 and miss the change.
	const struct { double from; double to; bool taken; } cases[] = {
		{ 2.00, 2.01, true }, { 0.56, 0.57, true }, { 2.29, 2.30, true }, { 1.10, 1.09, true },
		{ 1.10, 1.10, false }, { 0.57, 0.57, false }
	};
	for (const auto & c : cases) {
		m_settings.m_moistureAccumulationCheckPercentage = c.from;
		w.setup(&m_settings, &report.outputReportData(), &report.projectHelper());
		ASSERT_DOUBLE_EQ(box->value(), c.from);
		// Created after setup() and anew for each case, so it counts only the signals of the one
		// setValue() below.
		QSignalSpy changed(&w, &KorReportPreviewMoistAccumulationSettingsWidget::settingsChanged);
		// the value as typed: the box rounds it to its two decimals
		box->setValue(c.to);
		EXPECT_EQ(changed.count(), c.taken ? 1 : 0) << c.from << " -> " << c.to;
		// A change that is not taken must leave the stored number exactly as it was.
		EXPECT_DOUBLE_EQ(m_settings.m_moistureAccumulationCheckPercentage, c.taken ? box->value() : c.from) << c.from << " -> " << c.to;
	}
}


TEST_F(OutputReportPages, moistureAccumulationPanel) {
	KorReportOutput1D report(&m_settings, 10);
	report.setReportData(&m_data);
	KorReportPreviewMoistAccumulationSettingsWidget w(nullptr);
	// Connected before setup(), so that the zero count further down proves that filling the panel
	// announces nothing.
	QSignalSpy changed(&w, &KorReportPreviewMoistAccumulationSettingsWidget::settingsChanged);
	w.setup(&m_settings, &report.outputReportData(), &report.projectHelper());
	EXPECT_TRUE(w.isEnabled());
	QListWidget * layers = child<QListWidget>(w, "listWidgetLayerSelection");
	// Only the two layers are listed. The total is series 0 and has no row, so row i belongs to
	// series i + 1.
	ASSERT_EQ(layers->count(), 2);
	// The number in the label counts from 0, like the row.
	EXPECT_EQ(layers->item(1)->text(), "1 - B");
	EXPECT_FALSE(layers->isEnabled());
	EXPECT_EQ(changed.count(), 0);

	// the checked button again: nothing to announce, the list stays off
	child<QRadioButton>(w, "radioButtonTotalConstruction")->click();
	EXPECT_EQ(changed.count(), 0);
	EXPECT_FALSE(layers->isEnabled());
	child<QRadioButton>(w, "radioButtonLayerSelection")->click();
	// Two buttons change state, the total one off and the layer one on, yet the panel must signal
	// once.
	EXPECT_EQ(changed.count(), 1);
	EXPECT_FALSE(m_settings.m_moistAccumulationFromTotal);
	EXPECT_TRUE(layers->isEnabled());

	child<QDoubleSpinBox>(w, "doubleSpinBoxStabilityPercentage")->setValue(1.10);
	EXPECT_EQ(changed.count(), 2);
	EXPECT_DOUBLE_EQ(m_settings.m_moistureAccumulationCheckPercentage, 1.10);

	layers->item(1)->setCheckState(Qt::Unchecked);
	EXPECT_EQ(changed.count(), 3);
	// Row 1 is series 2. The selection is kept in the report's data, not in the settings.
	EXPECT_FALSE(report.outputReportData().m_series[2].m_selected);
	EXPECT_TRUE(report.outputReportData().m_series[1].m_selected);

	// only the total assessment: no layer choice
	m_project.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_MoistureAccumulationSingle);
	// The report has to evaluate the changed project first; setup() then fills the panel from the
	// new data.
	report.setReportData(&m_data);
	w.setup(&m_settings, &report.outputReportData(), &report.projectHelper());
	EXPECT_FALSE(child<QRadioButton>(w, "radioButtonLayerSelection")->isEnabled());
	// The layer choice made above is still in the settings, but without a single-layer assessment
	// the panel falls back to the total.
	EXPECT_TRUE(child<QRadioButton>(w, "radioButtonTotalConstruction")->isChecked());
	EXPECT_FALSE(child<QCheckBox>(w, "checkBoxShowLayers")->isEnabled());
	EXPECT_EQ(layers->count(), 0);

	// pure thermal, or no results: the whole panel is off
	for (int k = 0; k < 2; ++k) {
		if (k == 0)
			m_project.m_init.m_balanceEquationModule = "BEHeat";
		else {
			// Moisture is switched back on first, so that in the second round the missing results
			// alone disable the panel.
			m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
			QFile::remove(m_dir.path() + "/wall/var/restart.bin");
		}
		report.setReportData(&m_data);
		w.setup(&m_settings, &report.outputReportData(), &report.projectHelper());
		EXPECT_FALSE(w.isEnabled()) << k;
	}
}


TEST_F(OutputReportPages, mouldCheckPanel) {
	KorReportOutput1D report(&m_settings, 10);
	report.setReportData(&m_data);
	m_settings.m_mouldCheckVTT = true;
	m_settings.m_mouldCheckVTTSurface = 7;	// outside 1..4: the box stays where it is
	KorReportPreviewMouldCheckSettingsWidget w(nullptr);
	QSignalSpy changed(&w, &KorReportPreviewMouldCheckSettingsWidget::settingsChanged);
	// Unlike the moisture panel, this one takes the project itself, not the project helper.
	w.setup(&m_settings, &report.outputReportData(), &m_project);
	ASSERT_TRUE(w.isEnabled());
	QComboBox * material = child<QComboBox>(w, "comboBoxVTTMaterial");
	EXPECT_EQ(child<QComboBox>(w, "comboBoxVTTSurface")->currentData().toInt(), 1);
	EXPECT_EQ(child<QComboBox>(w, "comboBoxVTTDecline")->currentData().toInt(), 4);
	EXPECT_TRUE(material->isEnabled());
	EXPECT_EQ(changed.count(), 0);

	// An unknown text gives index -1, which clears the box, so a renamed entry shows up in the
	// expectations below.
	material->setCurrentIndex(material->findText("Resistant (EPS)"));
	EXPECT_EQ(m_settings.m_mouldCheckVTTMaterial, 4);
	EXPECT_EQ(changed.count(), 1);

	child<QCheckBox>(w, "checkBoxMouldVTT")->click();
	EXPECT_FALSE(m_settings.m_mouldCheckVTT);
	EXPECT_FALSE(material->isEnabled());
	EXPECT_EQ(child<QLabel>(w, "labelVTTMaterial")->styleSheet(), "color: #808080");
	// Switching the check off only greys out its controls; the chosen material is kept for the
	// next time it is switched on.
	EXPECT_EQ(m_settings.m_mouldCheckVTTMaterial, 4);
	child<QCheckBox>(w, "checkBoxMouldVTT")->click();
	EXPECT_TRUE(child<QLabel>(w, "labelVTTMaterial")->styleSheet().isEmpty());
	// One signal for the material and one for each of the two clicks.
	EXPECT_EQ(changed.count(), 3);

	child<QCheckBox>(w, "checkBoxConstruction")->click();
	EXPECT_TRUE(m_settings.m_mouldCheckConstruction);

	QFile::remove(m_dir.path() + "/wall/var/restart.bin");
	// Deleting the file has no effect on the panel until the report reads its data again and
	// setup() is repeated.
	report.setReportData(&m_data);
	w.setup(&m_settings, &report.outputReportData(), &m_project);
	EXPECT_FALSE(w.isEnabled());
}


TEST_F(OutputReportPages, assessmentPageRelaysItsPanels) {
	KorReportOutput1D report(&m_settings, 10);
	report.setReportData(&m_data);
	Panelo::ReportPreview preview(&report, &m_data);
	KorReportOutput1DAssessmentPageWidget * page = new KorReportOutput1DAssessmentPageWidget(&preview, &report);
	// Connected before the page is added, so signals sent while the panels are being bound would
	// be counted as well.
	QSignalSpy relayed(page, &Panelo::ReportPreviewPageWidget::reportSettingsChanged);
	preview.addPageWidget("Assessment settings", page);
	// the preview handed the settings over: both panels are bound and enabled
	EXPECT_TRUE(page->moistAccumulationSettings()->isEnabled());
	EXPECT_TRUE(page->mouldCheckSettings()->isEnabled());
	EXPECT_EQ(relayed.count(), 0);
	page->moistAccumulationSettings()->findChild<QCheckBox *>("checkBoxShowLayers")->click();
	page->mouldCheckSettings()->findChild<QCheckBox *>("checkBoxMouldIsopleth")->click();
	// One click in each panel: both have to be connected to the page's own signal.
	EXPECT_EQ(relayed.count(), 2);
}


TEST_F(OutputReportPages, sketchPageOf2DReport) {
	KorReportOutput2D report(&m_settings, 10);
	report.setReportData(&m_data);
	Panelo::ReportPreview preview(&report, &m_data);
	KorReportOutput2DSketchPageWidget * page = new KorReportOutput2DSketchPageWidget(&preview, &report, &m_project);
	preview.addPageWidget("Sketch settings", page);
	QSignalSpy relayed(page, &Panelo::ReportPreviewPageWidget::reportSettingsChanged);

	page->labelScaleSpinBox()->setValue(6.0);
	// The page writes to the sketch of frame 4 only; the frost sketch of frame 10 must not come
	// into being as a side effect.
	EXPECT_EQ(m_settings.sketch2D(4, 1).m_reportLabelScaleFactor, 6.0);
	EXPECT_EQ(relayed.count(), 1);
	EXPECT_FALSE(m_settings.hasSketch2D(10, 1));

	// stored values are shown without writing
	PLANO::ConstructionViewSettings stored = m_settings.sketch2D(4, 1);
	stored.m_reportScaleFactor = 1.3;
	m_settings.setSketch2D(4, 1, stored);
	// Loads the stored values into the controls. The relay count stays at 1, since loading is not
	// a change by the user.
	page->setReportSettings(&m_settings);
	EXPECT_DOUBLE_EQ(page->scaleSpinBox()->value(), 1.3);
	EXPECT_EQ(relayed.count(), 1);

	// frames switched off hide their controls
	m_settings.m_activatedFrames = { 2, 3, 9 };
	page->setReportSettings(&m_settings);
	// isHidden() reports an explicit hide. isVisible() would prove nothing, because the page
	// itself is never shown.
	EXPECT_TRUE(page->constructionControls()->isHidden());
	EXPECT_TRUE(page->frostGroupBox()->isHidden());

	// the first frost-sketch dialog starts from the frame's defaults with outputs hidden; Cancel stores nothing
	int shownOutputs = -1;
	// The hook captures this by reference, so setting it to true later turns the next dialog from
	// Cancel into OK.
	bool accept = false;
	// Takes the place of the modal loop, which would wait for a user. It reads the settings the
	// dialog starts with and returns at once; shownOutputs stays at -1 if no sketch dialog came
	// up.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		auto * dialog = dynamic_cast<PLANO::Sketch2DDialog *>(&d);
		if (dialog != nullptr)
			shownOutputs = dialog->settings().m_viewProperties.m_objectVisibilities.m_outputs;
		return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
	};
	// click() works on a hidden button as long as it is enabled, so the frost group may stay
	// hidden here.
	page->frostOptionsButton()->click();
	EXPECT_EQ(shownOutputs, 2);
	EXPECT_FALSE(m_settings.hasSketch2D(10, 1));
	EXPECT_EQ(relayed.count(), 1);
	accept = true;
	page->frostOptionsButton()->click();
	// Fatal, because the next line reads the stored sketch.
	ASSERT_TRUE(m_settings.hasSketch2D(10, 1));
	EXPECT_EQ(m_settings.sketch2D(10, 1).m_viewProperties.m_objectVisibilities.m_outputs, 2);
	// Only the accepted dialog adds a signal; the cancelled one left the count at 1.
	EXPECT_EQ(relayed.count(), 2);
}
