// The 3D preview dialog without showing it: settings, options, tables and the output overlay.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>

#include <Panelo/Dialogs.h>

#include "KorPreview3DDialog.h"
#include "KorPreview3DOptionsDialog.h"
#include "KorSettings.h"
#include "Kor3DSceneView.h"
#include "View3dTestProjects.h"
#include "X3D_KorvinaGeometrie.h"

namespace {

// Takes a QObject so that it serves the preview and the options dialog alike. A missing widget is
// reported by name, and null is returned.
template <typename W>
W * child(QObject & parent, const char * name) {
	W * w = parent.findChild<W *>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

// The dialogs are never shown here. Tests set widget values from code and read the result from
// labels, from the settings and from the scene view's layers, whose vertex lists can be examined
// without a drawn frame.
class KorPreview3DDialogTest : public ::testing::Test {
protected:
	// The dialog is not handed this object, yet its constructor reads values from it and its
	// sliders write back to it. It must therefore exist before any dialog, and a test stores its
	// start values before creating one.
	KorPreview3DDialogTest() : m_settings("KorvinaTest", "EditorView3dTests") {}

	/*! The dialog as the main window opens it. */
	std::unique_ptr<KorPreview3DDialog> open(const KORVINA::Project * project) {
		std::unique_ptr<KorPreview3DDialog> dialog(new KorPreview3DDialog(nullptr));
		X3D_KorvinaGeometrie geometry;
		// Without a project the geometry stays empty, but it is still passed on, so both cases go
		// through the same two calls.
		if (project != nullptr)
			geometry.convertK6pToX3D(*project);
		// The pointer itself is handed over, so callers declare the project before the dialog and
		// it is destroyed after it.
		dialog->setProject(project);
		dialog->setGeometry(geometry);
		return dialog;
	}

	QString details(KorPreview3DDialog & d) { return child<QLabel>(d, "labelOutputDetails")->text(); }
	QString info(KorPreview3DDialog & d) { return child<QLabel>(d, "labelOutputInfo")->text(); }
	// True if at least one of the three output layers holds something. It does not tell which, so
	// tests that care query the layer directly.
	bool overlayShown(KorPreview3DDialog & d) {
		const Kor3DSceneView * v = d.sceneView();
		return !v->layer(Kor3DSceneView::L_OutputElements).isEmpty() || !v->layer(Kor3DSceneView::L_OutputSides).isEmpty()
			|| !v->layer(Kor3DSceneView::L_OutputCoordinates).isEmpty();
	}

	KorSettings m_settings;
};

} // namespace


TEST_F(KorPreview3DDialogTest, SlidersStartFromTheSettings) {
	struct Case { double stored; int slider; double setting; float view; };
	// A stored opacity becomes a slider position by truncation: 0.299 gives 29.9 and so 29. That
	// differs from the form's 45, the slider reports a change, and 0.29 is stored. With 0.455 the
	// position is 45 already; Qt sends no change signal for an equal value, and the setting keeps
	// its third decimal.
	const Case cases[] = {
		{ 0.299, 29, 0.29, 0.29f },		// truncated, and the changed slider writes back
		{ 0.455, 45, 0.455, 0.455f },	// the form's own value: nothing is written back
		{ 1.0, 100, 1.0, 1.0f },
	};
	for (const Case & c : cases) {
		// Stored before the dialog is built, because the constructor is what moves the sliders; a
		// new dialog in each round starts from the form values again.
		m_settings.m_preview3DMaterialOpacity = c.stored;
		KorPreview3DDialog dialog(nullptr);
		EXPECT_EQ(child<QSlider>(dialog, "horizontalSliderMaterialOpacity")->value(), c.slider) << c.stored;
		EXPECT_EQ(m_settings.m_preview3DMaterialOpacity, c.setting) << c.stored;
		// The view holds a float, so it is compared with float tolerance, while the setting is a
		// double and must match exactly.
		EXPECT_FLOAT_EQ(dialog.sceneView()->materialOpacity(), c.view) << c.stored;
		EXPECT_EQ(child<QLabel>(dialog, "labelMaterialOpacityValue")->text(), QString("%1%").arg(c.slider));
	}
	// the other sliders alike, each against its own form value
	m_settings.m_preview3DInitialConditionOpacity = 0.557;	// the form's 55: kept
	// The same 0.455 as above, with the opposite outcome: this slider does not start at 45 in the
	// form, so moving it there counts as a change and 0.45 is stored.
	m_settings.m_preview3DFieldConditionOpacity = 0.455;	// 45: written back
	{
		KorPreview3DDialog dialog(nullptr);
		EXPECT_EQ(child<QSlider>(dialog, "horizontalSliderInitialConditionOpacity")->value(), 55);
		EXPECT_EQ(m_settings.m_preview3DInitialConditionOpacity, 0.557);
		EXPECT_FLOAT_EQ(dialog.sceneView()->initialConditionOpacity(), 0.557f);
		EXPECT_EQ(child<QSlider>(dialog, "horizontalSliderFieldConditionOpacity")->value(), 45);
		EXPECT_EQ(m_settings.m_preview3DFieldConditionOpacity, 0.45);
		EXPECT_FLOAT_EQ(dialog.sceneView()->fieldConditionOpacity(), 0.45f);
	}

	// These three have no slider and must reach the view from the constructor unchanged.
	m_settings.m_preview3DWheelZoomFactor = 0.998;
	m_settings.m_preview3DBackgroundColor = QColor(1, 2, 3);
	m_settings.m_preview3DAutoFadeMaterialsForInitialConditions = false;
	KorPreview3DDialog dialog(nullptr);
	EXPECT_EQ(dialog.sceneView()->wheelZoomFactor(), 0.998);
	EXPECT_EQ(dialog.sceneView()->backgroundColor(), QColor(1, 2, 3));
	EXPECT_FALSE(dialog.sceneView()->autoFadeMaterials());

	// moving a slider changes view, setting and label
	child<QSlider>(dialog, "horizontalSliderContactConditionOpacity")->setValue(33);
	EXPECT_FLOAT_EQ(dialog.sceneView()->contactConditionOpacity(), 0.33f);
	// Position 33 is stored as 33 / 100, the reverse of the conversion at the start.
	EXPECT_EQ(m_settings.m_preview3DContactConditionOpacity, 0.33);
	EXPECT_EQ(child<QLabel>(dialog, "labelContactConditionOpacityValue")->text(), QString("33%"));
}


TEST_F(KorPreview3DDialogTest, TablesListEachNameOnceAndSwitchItsVisibility) {
	KORVINA::Project p = View3dTest::allKindsProject();
	// A second assignment under a name the project already uses: it must add a rectangle to the
	// scene but no row to the table.
	View3dTest::assign(p, KORVINA::Assignment::AT_Interface, "Outside", 0, 0, 0, 1, 0, 1, KORVINA::Assignment::AL_Bottom);
	std::unique_ptr<KorPreview3DDialog> dialog = open(&p);

	QTableWidget * interfaces = child<QTableWidget>(*dialog, "tableWidgetInterfaces");
	ASSERT_EQ(interfaces->rowCount(), 2);
	// Column 0 holds the check box, column 1 the colour and column 2 the name.
	EXPECT_EQ(interfaces->item(0, 2)->text(), QString("Inside"));	// sorted
	EXPECT_EQ(interfaces->item(1, 2)->text(), QString("Outside"));
	EXPECT_EQ(interfaces->item(1, 0)->checkState(), Qt::Checked);
	// The swatch colour is computed from the name, so the expected value comes from the same
	// function. The ranges given here have to agree with those the dialog uses.
	const ZEK::Color outside = colorFromName("Outside", 0, 360, 140, 70, 170, 70);
	EXPECT_EQ(interfaces->item(1, 1)->background().color(), QColor(outside.m_red, outside.m_green, outside.m_blue));
	QTableWidget * initial = child<QTableWidget>(*dialog, "tableWidgetInitialConditions");
	ASSERT_EQ(initial->rowCount(), 1);
	// Conditions start hidden, whereas the interfaces above start visible.
	EXPECT_EQ(initial->item(0, 0)->checkState(), Qt::Unchecked);
	EXPECT_EQ(child<QTableWidget>(*dialog, "tableWidgetLegend")->rowCount(), 2);

	// hiding "Outside" removes both of its rectangles
	const Kor3DSceneView * view = dialog->sceneView();
	// A rectangle takes 36 vertices. One for "Inside" and two for "Outside" make 108; hiding
	// "Outside" leaves 36.
	EXPECT_EQ(view->layer(Kor3DSceneView::L_Interfaces).vertices().size(), 3 * 36u);
	interfaces->item(1, 0)->setCheckState(Qt::Unchecked);
	EXPECT_EQ(view->layer(Kor3DSceneView::L_Interfaces).vertices().size(), 36u);
	// A table reports a changed text with the same signal as a changed check state. Row 1 is
	// unchecked by now, so taking this edit for a switch of "Inside" would hide the last
	// rectangle.
	interfaces->item(1, 2)->setText("Inside");	// not the check box column: nothing happens
	EXPECT_EQ(view->layer(Kor3DSceneView::L_Interfaces).vertices().size(), 36u);

	// showing an initial condition fades the materials, and the effective slider says so
	QLabel * effective = child<QLabel>(*dialog, "labelMaterialOpacityEffective");
	EXPECT_EQ(effective->text(), QString("45%"));
	EXPECT_EQ(effective->toolTip(), QString("Rendered material opacity currently matches the slider value."));
	initial->item(0, 0)->setCheckState(Qt::Checked);
	EXPECT_FALSE(view->layer(Kor3DSceneView::L_InitialConditions).isEmpty());
	EXPECT_EQ(effective->text(), QString("22%"));
	// The second slider only reports what is rendered: it drops to 22 while the base opacity stays
	// at 45, as the tool tip spells out.
	EXPECT_EQ(child<QSlider>(*dialog, "horizontalSliderMaterialOpacityEffective")->value(), 22);
	EXPECT_EQ(effective->toolTip(), QString("Base opacity is 45%. Auto-fade currently reduces the rendered material "
		"opacity to 22% while initial or field conditions are visible."));
	child<QTableWidget>(*dialog, "tableWidgetContactConditions")->item(0, 0)->setCheckState(Qt::Checked);
	EXPECT_FALSE(view->layer(Kor3DSceneView::L_ContactConditions).isEmpty());
}


TEST_F(KorPreview3DDialogTest, OptionsAreAppliedOnlyWhenAccepted) {
	KorPreview3DDialog dialog(nullptr);
	Kor3DSceneView * view = dialog.sceneView();
	// Both rounds use the same dialog, with the rejected one first. The default values checked
	// inside the second round's options dialog therefore also prove that the first round left
	// nothing behind.
	for (int result : { int(QDialog::Rejected), int(QDialog::Accepted) }) {
		std::vector<QString> titles;
		// Stands in for the colour chooser. The grid colour is derived from the colour passed in,
		// so the later comparison with darker() also shows that the chooser was opened with the
		// current grid colour.
		Panelo::Dialogs::hooks().getColor = [&](const QColor & initial, QWidget *, const QString & title,
			QColorDialog::ColorDialogOptions)
		{
			titles.push_back(title);
			return title.contains("background") ? QColor(10, 20, 30) : initial.darker();
		};
		// Replaces the modal event loop: the hook plays the user, changes the values in the open
		// dialog and returns the button result. The changes are the same in both rounds, so only
		// the result can make the difference.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			KorPreview3DOptionsDialog * options = qobject_cast<KorPreview3DOptionsDialog *>(&d);
			EXPECT_NE(options, nullptr);
			if (options == nullptr)
				return int(QDialog::Rejected);
			EXPECT_EQ(options->wheelZoomFactor(), 0.996);
			EXPECT_EQ(options->backgroundColor(), QColor(26, 38, 77));
			child<QPushButton>(d, "pushButtonBackgroundColor")->click();
			child<QPushButton>(d, "pushButtonGridColor")->click();
			child<QDoubleSpinBox>(d, "doubleSpinBoxWheelZoomFactor")->setValue(0.9985);
			options->setAutoFadeMaterials(false);
			return result;
		};
		dialog.editOptions();
		// Both choosers open even in the rejected round, so the colours really were changed inside
		// the options dialog before it was dismissed.
		EXPECT_EQ(titles, std::vector<QString>({ "Select background color", "Select grid color" }));
		// After a rejection the view and the settings must both hold the old values; after
		// acceptance both must hold the new ones.
		if (result == QDialog::Rejected) {
			EXPECT_EQ(view->backgroundColor(), QColor(26, 38, 77));
			EXPECT_EQ(view->gridColor(), QColor(128, 128, 179));
			EXPECT_EQ(view->wheelZoomFactor(), 0.996);
			EXPECT_TRUE(view->autoFadeMaterials());
			EXPECT_EQ(m_settings.m_preview3DBackgroundColor, QColor(26, 38, 77));
			EXPECT_EQ(m_settings.m_preview3DWheelZoomFactor, 0.996);
			EXPECT_TRUE(m_settings.m_preview3DAutoFadeMaterialsForInitialConditions);
		}
		else {
			EXPECT_EQ(view->backgroundColor(), QColor(10, 20, 30));
			EXPECT_EQ(view->gridColor(), QColor(128, 128, 179).darker());
			EXPECT_EQ(view->wheelZoomFactor(), 0.9985);
			EXPECT_FALSE(view->autoFadeMaterials());
			EXPECT_EQ(m_settings.m_preview3DBackgroundColor, QColor(10, 20, 30));
			EXPECT_EQ(m_settings.m_preview3DGridColor, QColor(128, 128, 179).darker());
			EXPECT_EQ(m_settings.m_preview3DWheelZoomFactor, 0.9985);
			EXPECT_FALSE(m_settings.m_preview3DAutoFadeMaterialsForInitialConditions);
		}
	}
}


TEST_F(KorPreview3DDialogTest, OptionsDialogControls) {
	KorPreview3DOptionsDialog options(nullptr);
	QDoubleSpinBox * zoom = child<QDoubleSpinBox>(options, "doubleSpinBoxWheelZoomFactor");
	// The box shows four decimals and steps by 0.0005; with fewer decimals a single step would not
	// be visible.
	EXPECT_EQ(zoom->text(), QString("0.9960"));
	zoom->stepBy(1);
	EXPECT_EQ(zoom->text(), QString("0.9965"));
	// A step is floating point arithmetic, so the value is compared with a tolerance and not
	// exactly.
	EXPECT_NEAR(options.wheelZoomFactor(), 0.9965, 1e-12);
	QPushButton * background = child<QPushButton>(options, "pushButtonBackgroundColor");
	// The button shows its colour through its style sheet: 26, 38 and 77 are 1a, 26 and 4d in
	// hexadecimal.
	EXPECT_EQ(background->styleSheet(), QString("background-color: #1a264d;"));

	// a cancelled colour chooser changes nothing
	Panelo::Dialogs::hooks().getColor = [](const QColor &, QWidget *, const QString &, QColorDialog::ColorDialogOptions) {
		// An invalid colour is how Qt's colour dialog reports a cancel, so it must not be taken
		// over as a choice.
		return QColor();
	};
	background->click();
	EXPECT_EQ(options.backgroundColor(), QColor(26, 38, 77));
	EXPECT_EQ(background->styleSheet(), QString("background-color: #1a264d;"));
	options.setGridColor(QColor(255, 0, 16));
	// Each channel takes two digits, so 0 and 16 appear as 00 and 10.
	EXPECT_EQ(child<QPushButton>(options, "pushButtonGridColor")->styleSheet(), QString("background-color: #ff0010;"));
}


TEST_F(KorPreview3DDialogTest, OneSelectedOutputIsDrawnWhileItsTabIsShown) {
	KORVINA::Project p = View3dTest::allKindsProject();
	std::unique_ptr<KorPreview3DDialog> dialog = open(&p);
	QTabWidget * tabs = child<QTabWidget>(*dialog, "tabWidgetSidePanel");
	QListWidget * elements = child<QListWidget>(*dialog, "listWidgetOutputElements");
	QListWidget * sides = child<QListWidget>(*dialog, "listWidgetOutputSides");
	QListWidget * coordinates = child<QListWidget>(*dialog, "listWidgetOutputCoordinates");
	ASSERT_TRUE(tabs->isTabEnabled(1));
	ASSERT_EQ(elements->count(), 1);
	// The visible text carries the number of assignments in parentheses. The plain name is kept in
	// Qt::UserRole, so code that looks for an output should compare that and not the text.
	EXPECT_EQ(elements->item(0)->text(), QString("Temperature (1)"));
	EXPECT_EQ(elements->item(0)->data(Qt::UserRole).toString(), QString("Temperature"));
	EXPECT_EQ(elements->item(0)->data(Qt::UserRole + 1).toInt(), 0);
	ASSERT_EQ(sides->count(), 1);
	ASSERT_EQ(coordinates->count(), 1);
	// The second data role tells the lists apart: 0 for elements, 2 for coordinates.
	EXPECT_EQ(coordinates->item(0)->data(Qt::UserRole + 1).toInt(), 2);
	EXPECT_EQ(info(*dialog), QString("Select exactly one output to preview it on top of the material geometry."));

	// on the Geometry tab a selection shows nothing
	elements->setCurrentRow(0);
	// The selection is remembered although nothing is drawn; switching the tab below is enough to
	// show it, without selecting again.
	EXPECT_FALSE(overlayShown(*dialog));
	tabs->setCurrentIndex(1);
	EXPECT_TRUE(overlayShown(*dialog));
	EXPECT_EQ(info(*dialog), QString("Active output: Temperature"));
	EXPECT_EQ(details(*dialog), QString("Assigned ranges:\n[0, 0, 0] - [1, 0, 1]"));

	// another list's output replaces it
	sides->setCurrentRow(0);
	EXPECT_EQ(elements->currentItem(), nullptr);
	// Qt keeps the current item and the selection separately, so both have to be cleared;
	// otherwise the old row could stay highlighted beside the new one.
	EXPECT_TRUE(elements->selectedItems().isEmpty());
	EXPECT_FALSE(dialog->sceneView()->layer(Kor3DSceneView::L_OutputSides).isEmpty());
	// The layer of the previous list must be emptied as well, or two outputs would be drawn at
	// once.
	EXPECT_TRUE(dialog->sceneView()->layer(Kor3DSceneView::L_OutputElements).isEmpty());
	coordinates->setCurrentRow(0);
	EXPECT_EQ(sides->currentItem(), nullptr);
	EXPECT_EQ(details(*dialog), QString("Coordinates:\n(0.1000, 0.1000, 0.1000)"));
	EXPECT_FALSE(dialog->sceneView()->layer(Kor3DSceneView::L_OutputCoordinates).isEmpty());

	// Geometry tab: away; back to Outputs: there again
	tabs->setCurrentIndex(0);
	EXPECT_FALSE(overlayShown(*dialog));
	// The text returns to the hint although the row stays selected, so text and overlay change
	// together.
	EXPECT_EQ(details(*dialog), QString("Range or coordinate details of the selected output are shown here."));
	tabs->setCurrentIndex(1);
	EXPECT_TRUE(overlayShown(*dialog));

	// Escape in a list deselects
	QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
	// sendEvent() delivers directly and returns when the event is handled. It needs neither a
	// shown window nor the focus, and the event may live on the stack.
	QCoreApplication::sendEvent(coordinates, &escape);
	EXPECT_EQ(coordinates->currentItem(), nullptr);
	EXPECT_FALSE(overlayShown(*dialog));
	EXPECT_EQ(info(*dialog), QString("Select exactly one output to preview it on top of the material geometry."));
}


TEST_F(KorPreview3DDialogTest, DetailsListSixRangesAtMost) {
	// One count on each side of the limit: 6 ranges are listed in full, and 7 must add the summary
	// line.
	for (int count : { 6, 7 }) {
		// The grid has 8 columns, so the indexes 0 to 6 used for the outputs are all inside it.
		KORVINA::Project p = View3dTest::gridProject(8, 2, 2);
		View3dTest::addMaterial(p, "Brick", ZEK::Color(1, 2, 3));
		View3dTest::assign(p, KORVINA::Assignment::AT_Material, "Brick", 0, 0, 0, 7, 1, 1);
		for (unsigned int i = 0; i < unsigned(count); ++i)
			View3dTest::assign(p, KORVINA::Assignment::AT_Output, "Flux", i, 0, 0, i, 1, 1, KORVINA::Assignment::AL_Top);
		std::unique_ptr<KorPreview3DDialog> dialog = open(&p);
		child<QTabWidget>(*dialog, "tabWidgetSidePanel")->setCurrentIndex(1);
		QListWidget * sides = child<QListWidget>(*dialog, "listWidgetOutputSides");
		ASSERT_EQ(sides->count(), 1);
		// The assignments share a name and so form one list item, with their number in the text.
		EXPECT_EQ(sides->item(0)->text(), QString("Flux (%1)").arg(count));
		sides->setCurrentRow(0);
		QString expected = "Assigned ranges:\n";
		// QString::arg() replaces both occurrences of %1, so range 3 reads "[3, 0, 0] - [3, 1,
		// 1]".
		for (int i = 0; i < 6; ++i)
			expected += QString("[%1, 0, 0] - [%1, 1, 1]\n").arg(i);
		// With 7 ranges the summary line follows the last line break; with 6 nothing follows, so
		// the trailing break is removed.
		if (count == 7)
			expected += "... and 1 more";
		else
			expected.chop(1);
		EXPECT_EQ(details(*dialog), expected);
	}
}


TEST_F(KorPreview3DDialogTest, WithoutOutputsOrProjectTheTabSaysWhy) {
	KORVINA::Project p = View3dTest::gridProject(2, 2, 2);
	View3dTest::addMaterial(p, "Brick", ZEK::Color(1, 2, 3));
	View3dTest::assign(p, KORVINA::Assignment::AT_Material, "Brick", 0, 0, 0, 1, 1, 1);
	std::unique_ptr<KorPreview3DDialog> dialog = open(&p);
	// A project without outputs gets its own message, different from the one without a project
	// below.
	EXPECT_EQ(info(*dialog), QString("This project does not contain output assignments."));
	for (const char * list : { "listWidgetOutputElements", "listWidgetOutputSides", "listWidgetOutputCoordinates" })
		EXPECT_EQ(child<QListWidget>(*dialog, list)->count(), 0);

	std::unique_ptr<KorPreview3DDialog> noProject = open(nullptr);
	QTabWidget * tabs = child<QTabWidget>(*noProject, "tabWidgetSidePanel");
	// Without a project the second tab cannot be opened at all, and the dialog stays on the first.
	EXPECT_FALSE(tabs->isTabEnabled(1));
	EXPECT_EQ(tabs->currentIndex(), 0);
	EXPECT_EQ(info(*noProject), QString("No project is available for output preview."));
}


TEST_F(KorPreview3DDialogTest, OutputBeyondTheGridSaysWhyInsteadOfDrawing) {
	using KORVINA::Assignment;
	struct Case { const char * name; Assignment::location_t location; const char * list; };
	// Elements and sides are held in separate lists and drawn into separate layers, so the failure
	// is checked for each.
	const Case cases[] = {
		{ "elements", Assignment::AL_Element, "listWidgetOutputElements" },
		{ "sides", Assignment::AL_Right, "listWidgetOutputSides" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KORVINA::Project p = View3dTest::allKindsProject();
		// The x range 5 to 6 lies outside the small grid, while the project's own output stays
		// drawable.
		View3dTest::assign(p, Assignment::AT_Output, "Far", 5, 0, 0, 6, 1, 1, c.location);
		std::unique_ptr<KorPreview3DDialog> dialog = open(&p);
		child<QTabWidget>(*dialog, "tabWidgetSidePanel")->setCurrentIndex(1);
		QListWidget * list = child<QListWidget>(*dialog, c.list);
		// a drawable output first, so that the failing one has something to replace
		list->setCurrentRow(list->item(0)->data(Qt::UserRole).toString() == "Far" ? 1 : 0);
		// Without a visible overlay at this point, the final check would pass even if the failing
		// output never cleared anything.
		ASSERT_TRUE(overlayShown(*dialog));
		for (int row = 0; row < list->count(); ++row)
			if (list->item(row)->data(Qt::UserRole).toString() == "Far")
				list->setCurrentRow(row);
		EXPECT_EQ(info(*dialog), QString("Active output: Far"));
		// The range is still listed, and the reason follows on a line of its own.
		EXPECT_EQ(details(*dialog), QString("Assigned ranges:\n[5, 0, 0] - [6, 1, 1]\nIndex is out of Range."));
		// The earlier output must be gone as well; left on screen, it would appear to belong to
		// "Far".
		EXPECT_FALSE(overlayShown(*dialog));
	}
}
