// The "Sketch settings" page of the 2D input report: construction scale, one button per sketch
// of the activated frames and the sketch dialog with its marked subject.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalSpy>

#include <PLANO/Sketch2DDialog.h>

#include "KorReportInput2D.h"
#include "KorReportInput2DSketchPageWidget.h"
#include "KorSettings.h"
#include "test_KorReportInputFixture.h"

using namespace InputReportTest;

namespace {

// Drives the sketch settings page through its widgets and checks what reaches the settings, the
// repaint signal and the project handler. open() builds report, preview and page in that order and
// attaches the spies, after which a test changes a scale, clicks a sketch button or asks for a
// dialog setup. Sketches are addressed by frame id and number, so (5, 2) is the second interface
// sketch. The dialog setup keeps the colour of the sketch's subject and turns others grey, and
// gray() computes the expected value.
QColor gray(const QColor & c) {
	// The weights add up to 32, so white stays 255. QColor(200, 40, 40) gives (2200 + 640 + 200) /
	// 32 = 95.
	const int g = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
	return QColor(g, g, g);
}

QStringList buttonTexts(QGroupBox * group) {
	QStringList texts;
	// Only items that are push buttons count, in layout order. The group must have a layout.
	for (int i = 0; i < group->layout()->count(); ++i) {
		if (QPushButton * button = qobject_cast<QPushButton *>(group->layout()->itemAt(i)->widget()))
			texts << button->text();
	}
	return texts;
}

class SketchPage : public InputReportFixture {
protected:
	SketchPage() {
		// The wizard callback accepts at once and leaves the project as it is, so newProject needs
		// no user. It has to be set before that call.
		m_handler.setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler.newProject(nullptr);
		// Activates all eight frames. A test that needs other frames changes the set before open()
		// or makes the page update afterwards.
		m_settings.m_activatedFrames = { 2, 3, 4, 5, 6, 7, 8, 15 };
	}

	/*! Report, preview and page on the project; the page has had its settings. */
	void open(const KORVINA::Project & project) {
		setProject(project);
		m_report.reset(new KorReportInput2D(&m_settings, 10));
		// Builds the frames and their sketch numbers before the page is created on the report.
		m_report->setReportData(&m_data);
		m_preview.reset(new TestPreview(m_report.get(), &m_data, nullptr));
		m_page = new KorReportInput2DSketchPageWidget(m_preview.get(), m_report.get(), &m_project);
		// Both spies are attached before the page is added, so a signal raised while it takes over
		// the settings would break the tests that expect none.
		m_repaints.reset(new QSignalSpy(m_page, &Panelo::ReportPreviewPageWidget::reportSettingsChanged));
		m_modified.reset(new QSignalSpy(&m_handler, &KorProjectHandler::modified));
		m_preview->addPageWidget("Sketch settings", m_page);
	}

	/*! Modification signals of type 16 since open. */
	int sketchModifications() const {
		int n = 0;
		for (const QList<QVariant> & args : *m_modified)
			n += args.at(0).toInt() == 16 ? 1 : 0;
		return n;
	}

	/*! Two assigned interfaces (A left, B right) and a contact condition. */
	static KORVINA::Project twoInterfaces() {
		KORVINA::Project p = plane2D();
		assignInterface(p, "A", 0, 0, 1);
		assignInterface(p, "B", 2, 0, 1, KORVINA::Assignment::AL_Right);
		p.m_assignments.m_assignments.push_back(assignment(KORVINA::Assignment::AT_ContactCondition, "Gap", 0, 0, 0, 1,
														   KORVINA::Assignment::AL_Right));
		return p;
	}

	// Members are destroyed in reverse order: the spies go first, and the preview goes before the
	// report whose pointer it was given.
	KorProjectHandler					m_handler;
	std::unique_ptr<KorReportInput2D>	m_report;
	std::unique_ptr<TestPreview>		m_preview;
	KorReportInput2DSketchPageWidget *	m_page = nullptr;
	std::unique_ptr<QSignalSpy>			m_repaints;
	std::unique_ptr<QSignalSpy>			m_modified;
};

} // namespace


TEST_F(SketchPage, ScaleIsStoredForTheConstructionSketchOnly) {
	open(plane2D());
	EXPECT_EQ(m_page->scaleBox()->value(), 1.0);
	EXPECT_EQ(m_page->labelScaleBox()->value(), 4.5);
	EXPECT_EQ(m_repaints->count(), 0);

	m_page->scaleBox()->setValue(1.5);
	// One changed value stores the complete sketch entry, including the label scale of 4.5 that
	// was not touched.
	EXPECT_TRUE(m_settings.hasSketch2D(4, 1));
	EXPECT_EQ(m_settings.sketch2D(4, 1).m_reportScaleFactor, 1.5);
	EXPECT_EQ(m_settings.sketch2D(4, 1).m_reportLabelScaleFactor, 4.5);
	EXPECT_FALSE(m_settings.hasSketch2D(5, 1));
	EXPECT_EQ(m_repaints->count(), 1);
	EXPECT_EQ(sketchModifications(), 1);

	m_page->labelScaleBox()->setValue(3.0);
	// The second change must build on the stored entry, or the scale would fall back from 1.5 to
	// 1.0.
	EXPECT_EQ(m_settings.sketch2D(4, 1).m_reportScaleFactor, 1.5);
	EXPECT_EQ(m_settings.sketch2D(4, 1).m_reportLabelScaleFactor, 3.0);
	EXPECT_EQ(m_repaints->count(), 2);
}


TEST_F(SketchPage, StoredScaleIsShownWithoutWriting) {
	PLANO::ConstructionViewSettings stored;
	stored.m_reportScaleFactor = 1.3;
	stored.m_reportLabelScaleFactor = 2.5;
	// Stored before open(), because the page has to show these values from the start.
	m_settings.setSketch2D(4, 1, stored);
	open(plane2D());
	// Compared with a tolerance, since 1.3 has no exact binary value and passes through a spin box
	// that rounds to its decimals.
	EXPECT_DOUBLE_EQ(m_page->scaleBox()->value(), 1.3);
	EXPECT_DOUBLE_EQ(m_page->labelScaleBox()->value(), 2.5);
	EXPECT_EQ(m_repaints->count(), 0);
	EXPECT_EQ(sketchModifications(), 0);
	// Comparing the whole entry shows that filling the boxes changed no other field either.
	EXPECT_EQ(m_settings.sketch2D(4, 1), stored);
}


TEST_F(SketchPage, OneButtonPerSketchOfTheActivatedFrames) {
	open(twoInterfaces());
	QGroupBox * interfaces = m_page->groupBox(5);
	ASSERT_NE(interfaces, nullptr);
	EXPECT_EQ(interfaces->title(), "Interfaces");
	// Two assigned interface names give two sketches, numbered from 1.
	EXPECT_EQ(buttonTexts(interfaces), (QStringList{ "Sketch 1", "Sketch 2" }));
	EXPECT_FALSE(interfaces->isHidden());
	EXPECT_FALSE(m_page->constructionGroup()->isHidden());
	// frames without sketches keep their groups hidden
	EXPECT_TRUE(m_page->groupBox(7)->isHidden());
	EXPECT_TRUE(m_page->groupBox(15)->isHidden());

	// switched off on the other page; the next showing of this page catches up
	m_settings.m_activatedFrames.erase(5);
	QShowEvent showing;
	// sendEvent delivers the event before it returns, so the page has updated when the checks run,
	// without a window on screen.
	QApplication::sendEvent(m_page, &showing);
	EXPECT_TRUE(interfaces->isHidden());
	// The buttons must leave the layout, not just be hidden with their group, and the button map
	// must drop their keys too.
	EXPECT_EQ(interfaces->layout()->count(), 0);
	for (const auto & entry : m_page->sketchButtons())
		EXPECT_NE(entry.second.first, 5);
}


TEST_F(SketchPage, ConstructionGroupNeedsASketchFrame) {
	// Frame 15 alone does not bring up the construction group, and the interface group stays
	// hidden although the project has interface sketches.
	m_settings.m_activatedFrames = { 2, 3, 15 };
	open(twoInterfaces());
	EXPECT_TRUE(m_page->constructionGroup()->isHidden());
	EXPECT_TRUE(m_page->groupBox(5)->isHidden());

	// Frame 8 is enough, even though the project assigns no field condition: the activated id
	// counts, not whether that frame has sketches.
	m_settings.m_activatedFrames = { 8 };
	m_page->onSettingsChanged();
	EXPECT_FALSE(m_page->constructionGroup()->isHidden());
}


TEST_F(SketchPage, InterfaceSketchDialogStoresOnlyWhenAccepted) {
	open(twoInterfaces());
	const KorReportProjectHelper & helper = m_report->projectHelper();
	const QColor a = helper.m_interfaceColors.value("A");
	const QColor b = helper.m_interfaceColors.value("B");
	const QColor gap = helper.m_contactConditionColors.value("Gap");
	// value() returns an invalid colour for an unknown name, which would make the comparisons
	// below meaningless.
	ASSERT_TRUE(a.isValid() && b.isValid() && gap.isValid());

	// Sketch 2 belongs to the second interface name, so B keeps its colour while A and the contact
	// condition turn grey.
	const PLANO::ConstructionViewSetup2D setup = m_page->dialogSetup(5, 2);
	EXPECT_EQ(setup.m_interfaceColors.at("A"), gray(a));
	EXPECT_EQ(setup.m_interfaceColors.at("B"), b);
	EXPECT_EQ(setup.m_contactConditionColors.at("Gap"), gray(gap));
	// a number beyond the names marks nothing but still greys the contact conditions
	const PLANO::ConstructionViewSetup2D beyond = m_page->dialogSetup(5, 3);
	// There are only two interface names, so number 3 has no subject and A keeps its full colour.
	EXPECT_EQ(beyond.m_interfaceColors.at("A"), a);
	EXPECT_EQ(beyond.m_contactConditionColors.at("Gap"), gray(gap));
	// the contact-condition sketch greys every interface
	EXPECT_EQ(m_page->dialogSetup(6, 1).m_interfaceColors.at("B"), gray(b));
	EXPECT_EQ(m_page->dialogSetup(6, 1).m_contactConditionColors.at("Gap"), gap);

	QPushButton * second = nullptr;
	// The map goes from button to key, so finding the button of one sketch takes a search over the
	// values.
	for (const auto & entry : m_page->sketchButtons()) {
		if (entry.second == KorReportInput2DSketchPageWidget::SketchKey(5, 2))
			second = entry.first;
	}
	ASSERT_NE(second, nullptr);

	PLANO::ConstructionViewSettings shown;
	int result = QDialog::Rejected;
	// The hook runs in place of the modal dialog loop. It captures result by reference, so the
	// same hook rejects the first click and accepts the second.
	Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
		PLANO::Sketch2DDialog * sketch = dynamic_cast<PLANO::Sketch2DDialog *>(&dialog);
		EXPECT_NE(sketch, nullptr);
		// A plain check instead of an ASSERT macro, whose bare return would not compile in a
		// lambda that returns an int.
		if (sketch != nullptr) {
			// the user changes a visibility
			shown = sketch->settings();
		}
		return result;
	};
	second->click();
	EXPECT_FALSE(m_settings.hasSketch2D(5, 2));
	EXPECT_EQ(m_repaints->count(), 0);
	// the dialog opened with the interface sketch's defaults
	EXPECT_EQ(shown.m_viewProperties.m_objectVisibilities.m_interfaces, 0);
	// The sketch's subject gets 0 and the other kind of object gets 2, the value the output test
	// below expects for hidden objects.
	EXPECT_EQ(shown.m_viewProperties.m_objectVisibilities.m_contactConditions, 2);

	result = QDialog::Accepted;
	second->click();
	EXPECT_TRUE(m_settings.hasSketch2D(5, 2));
	EXPECT_FALSE(m_settings.hasSketch2D(5, 1));
	// The stored entry must equal what the dialog held when it was accepted.
	EXPECT_EQ(m_settings.sketch2D(5, 2), shown);
	// The rejected click added nothing, so the total over both clicks is 1.
	EXPECT_EQ(m_repaints->count(), 1);
	EXPECT_EQ(sketchModifications(), 1);
}


TEST_F(SketchPage, OutputGroupSketchShowsOnlyItsOutputs) {
	KORVINA::Project p = plane2D();
	using A = KORVINA::Assignment;
	// T and RH cover the same range and share one sketch. Flux lies elsewhere and gets its own, so
	// three outputs make two buttons.
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Output, "T", 0, 0, 0, 0));
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Output, "RH", 0, 0, 0, 0));
	p.m_assignments.m_assignments.push_back(assignment(A::AT_Output, "Flux", 2, 2, 1, 1));
	for (const char * name : { "T", "RH", "Flux" }) {
		KORVINA::OutputFile output;
		output.m_name = name;
		output.m_quantity = "Temperature";
		p.m_outputs.m_outputFiles.push_back(output);
	}
	open(p);
	EXPECT_EQ(buttonTexts(m_page->groupBox(15)), (QStringList{ "Sketch 1", "Sketch 2" }));

	// groups sorted by their names: "Flux" first, then "RH|T"
	const PLANO::ConstructionViewSettings s = m_page->sketchSettings(15, 2);
	const PLANO::ObjectVisibilities & v = s.m_viewProperties.m_objectVisibilities;
	EXPECT_EQ(v.m_materials, 1);
	EXPECT_EQ(v.m_outputs, 0);
	for (int hidden : { v.m_interfaces, v.m_contactConditions, v.m_initialConditions, v.m_fieldConditions })
		EXPECT_EQ(hidden, 2);
	// Every output has a style, also the one outside the group: Flux is present but not visible.
	ASSERT_EQ(s.m_outputStyles.size(), 3u);
	EXPECT_TRUE(s.m_outputStyles.at("T").m_visible);
	EXPECT_TRUE(s.m_outputStyles.at("RH").m_visible);
	EXPECT_FALSE(s.m_outputStyles.at("Flux").m_visible);
	EXPECT_EQ(s.m_outputStyles.at("T").m_alpha, 120);
	EXPECT_EQ(s.m_outputStyles.at("T").m_brush, 12);

	// the outputs in colours of their own, as the quantities would give them
	m_report->projectHelper().m_outputColors["Flux"] = QColor(200, 40, 40);
	m_report->projectHelper().m_outputColors["T"] = QColor(40, 200, 40);
	const QColor flux = m_report->projectHelper().m_outputColors.value("Flux");
	const PLANO::ConstructionViewSetup2D setup = m_page->dialogSetup(15, 2);
	// Flux is not in sketch 2 and turns grey, here (95, 95, 95), while T belongs to it and stays
	// green.
	EXPECT_EQ(setup.m_outputColors.at("Flux"), gray(flux));
	EXPECT_EQ(setup.m_outputColors.at("T"), m_report->projectHelper().m_outputColors.value("T"));
}


TEST_F(SketchPage, DialogLabelsOutputsWithTheirQuantities) {
	// Filled before the page opens and kept until the test ends, so the quantity can be found
	// while the dialog setup is built.
	KorSettings appSettings("KorvinaTest", "EditorReportsTests");
	appSettings.m_quantityManager.addQuantity(ZEK::Quantity(ZEK::Quantity::STATE, "Temperature", "Temperature",
		ZEK::Unit("C"), ZEK::Color(0xC0, 0x40, 0x00)));
	KORVINA::Project p = plane2D();
	for (auto output : { std::make_pair("T", "Temperature"), std::make_pair("X", "NoSuchQuantity") }) {
		KORVINA::OutputFile file;
		file.m_name = output.first;
		file.m_quantity = output.second;
		p.m_outputs.m_outputFiles.push_back(file);
	}
	open(p);
	// an unknown quantity leaves its output without labels
	const PLANO::ConstructionViewSetup2D setup = m_page->dialogSetup(4, 1);
	// The whole map is compared, so X must have no entry rather than an empty name. No output is
	// assigned here: the names come from the output files alone.
	EXPECT_EQ(setup.m_outputQuantityNames, (std::map<QString, QString>{ { "T", "Temperature" } }));
	EXPECT_EQ(setup.m_outputQuantityUnits, (std::map<QString, QString>{ { "T", "C" } }));
}
