/*
 * Checks how the geometry page turns layers or a drawn construction into a grid with material
 * assignments. Layers come from a seed, the spin boxes or the table editors, a drawing from the
 * construction dialog. storeGeometry() writes one grid step per layer, or the drawn grid, and
 * createDiscretisation() then refines the steps of layer geometries and moves the assignment
 * ranges along, so it has to run after the former on the same data. The geometry type decides
 * which source is used, and validatePage() refuses what could not be calculated.
 */
#include <gtest/gtest.h>

#include <numeric>

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QWizard>

#include <KORVINA/Disc.h>
#include <Panelo/Dialogs.h>

#include "KorInput2DConstructionDialog.h"
#include "KorNewProjectWPGeometry.h"
#include "LayerTableItemDelegate.h"
#include "WizardTestFixtures.h"

namespace {

using KORVINA::Assignment;

// The file name is derived from the display name, so "B" gives "${Material Database}/B.m6", the
// path the material editor is expected to carry.
KORVINA::MaterialReference material(const std::string & name) {
	KORVINA::MaterialReference ref;
	ref.m_displayName = name;
	ref.m_filename = ZEK::Path("${Material Database}/" + name + ".m6");
	return ref;
}

/*! What the creation sequence writes into the project. */
struct Result {
	KORVINA::Disc				disc;
	// The layers' assignments come first, in layer order. Tests that append their own rely on
	// these indices.
	std::vector<Assignment>		assignments;
};

// The page is added to a wizard so that its fields can be read by name. Its methods are called
// directly, without walking through the wizard.
class GeometryPageTest : public ::testing::Test {
protected:
	GeometryPageTest() :
		m_materials{ material("A"), material("B"), material("C") }
	{
		m_page = new KorNewProjectWPGeometry(&m_wizard);
		m_wizard.addPage(m_page);
	}

	QSpinBox * spin(const char * name) const { return m_page->findChild<QSpinBox *>(name); }
	QTableWidget * table() const { return m_page->findChild<QTableWidget *>("tableWidgetLayers"); }
	QCheckBox * discretisationBox() const { return m_page->findChild<QCheckBox *>("checkBoxDiscretisation"); }
	// Types 0, 1 and 4 are built from layers, 2, 3 and 5 are free grids filled by a drawing.
	void setType(int type) { m_page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(type); }

	/*! Layers 0.2 m of A, 0.1 m of B and 0.05 m of C with the given type, as the wizard sets them. */
	void threeLayers(unsigned int type) {
		// The seed names its materials by display name; the list that contains these names follows
		// with the next call.
		m_page->setFromSeed(type, { { 0.2, "A" }, { 0.1, "B" }, { 0.05, "C" } });
		m_page->setMaterials(m_materials);
	}

	Result store() const {
		Result r;
		m_page->storeGeometry(r.disc, r.assignments, m_materials);
		return r;
	}
	// Changes the result in place, so a test that needs the coarse grid has to look at it first.
	void discretise(Result & r) const {
		m_page->createDiscretisation(r.disc, r.assignments, m_materials);
	}

	QWizard										m_wizard;
	KorNewProjectWPGeometry *					m_page = nullptr;
	std::vector<KORVINA::MaterialReference>		m_materials;
};

/*! The material of the single element assignment of that name; fails the test when absent. */
const Assignment * materialAssignment(const std::vector<Assignment> & assignments, const std::string & name) {
	// The pointer leads into the given vector and is valid only until that vector changes.
	for (const Assignment & a : assignments)
		if (a.m_type == Assignment::AT_Material && a.m_reference == name)
			return &a;
	ADD_FAILURE() << "no assignment of " << name;
	return nullptr;
}

// The order is left, bottom, right, top. Back and front must be 0, since these grids have a single
// z step.
void expectRange(const Assignment * a, unsigned int l, unsigned int b, unsigned int r, unsigned int t) {
	// A failed ASSERT leaves just this helper, which is enough to keep the lines below from using
	// a null pointer.
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(a->m_location, Assignment::AL_Element);
	EXPECT_EQ(a->m_range.m_left, l);
	EXPECT_EQ(a->m_range.m_bottom, b);
	EXPECT_EQ(a->m_range.m_back, 0u);
	EXPECT_EQ(a->m_range.m_right, r);
	EXPECT_EQ(a->m_range.m_top, t);
	EXPECT_EQ(a->m_range.m_front, 0u);
}

} // namespace


TEST_F(GeometryPageTest, LayerGeometriesGiveStepsAndOneAssignmentPerLayer) {
	struct Case {
		unsigned int		type;
		std::vector<double>	x, y, z;
		/*! (column, row) of A, B and C. */
		unsigned int		cells[3][2];
	};
	// Traced for type 1: A is the first layer and the outermost, rows count from the bottom, so A
	// lies in row 2 and its 0.2 m is the last y step. Type 4 reverses the columns in the same way.
	const Case cases[] = {
		{ 0, { 0.2, 0.1, 0.05 }, { 1.0 }, { 1.0 }, { { 0, 0 }, { 1, 0 }, { 2, 0 } } },
		// the outermost layer in the top row
		{ 1, { 1.0 }, { 0.05, 0.1, 0.2 }, { 1.0 }, { { 0, 2 }, { 0, 1 }, { 0, 0 } } },
		// a single z step of width 0 marks the rotation-symmetric project; its first column lies
		// on the axis, so the layer shown as outside is the last column
		{ 4, { 0.05, 0.1, 0.2 }, { 1.0 }, { 0.0 }, { { 2, 0 }, { 1, 0 }, { 0, 0 } } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.type);
		threeLayers(c.type);
		EXPECT_EQ(m_page->layerCount(), 3u);
		EXPECT_EQ(table()->rowCount(), 3);
		// The table shows metres with three decimals, while the stored steps keep the full value.
		EXPECT_EQ(table()->item(0, 0)->text(), "0.200");
		EXPECT_EQ(table()->item(2, 1)->text(), "C");
		const Result r = store();
		EXPECT_EQ(r.disc.XSteps.m_data, c.x);
		EXPECT_EQ(r.disc.YSteps.m_data, c.y);
		EXPECT_EQ(r.disc.ZSteps.m_data, c.z);
		ASSERT_EQ(r.assignments.size(), 3u);
		const char * names[] = { "A", "B", "C" };
		// Before refinement a layer is a single element, so its left and right as well as its
		// bottom and top are equal.
		for (int i = 0; i < 3; ++i)
			expectRange(materialAssignment(r.assignments, names[i]), c.cells[i][0], c.cells[i][1], c.cells[i][0], c.cells[i][1]);
	}
}


TEST_F(GeometryPageTest, FreeGridsWithoutDrawingGetTenCentimetreCells) {
	struct Case {
		int		type;
		double	z;
	};
	// The three types run on one page, and the z step changes from 1 to 0 with the
	// rotation-symmetric type 5.
	for (const Case c : { Case{ 2, 1.0 }, Case{ 3, 1.0 }, Case{ 5, 0.0 } }) {
		SCOPED_TRACE(c.type);
		m_page->setMaterials(m_materials);
		setType(c.type);
		spin("spinBoxColumnCount")->setValue(3);
		spin("spinBoxRowCount")->setValue(2);
		// Free grids have no layers, so columns and rows can both be chosen.
		EXPECT_EQ(m_page->layerCount(), 0u);
		EXPECT_TRUE(spin("spinBoxRowCount")->isEnabled());
		Result r = store();
		EXPECT_EQ(r.disc.XSteps.m_data, std::vector<double>(3, 0.1));
		EXPECT_EQ(r.disc.YSteps.m_data, std::vector<double>(2, 0.1));
		EXPECT_EQ(r.disc.ZSteps.m_data, std::vector<double>(1, c.z));
		EXPECT_TRUE(r.assignments.empty());
		// Without layers there is nothing to refine: the 3 columns of 0.1 m have to come back
		// unchanged.
		discretise(r);
		EXPECT_EQ(r.disc.XSteps.m_data.size(), 3u);
	}
}


TEST_F(GeometryPageTest, LayersBeyondTheCountAreRemembered) {
	threeLayers(0);
	EXPECT_FALSE(spin("spinBoxRowCount")->isEnabled());
	// Growing from 3 to 5 adds two layers with the defaults, 0.1 m of the first material.
	spin("spinBoxColumnCount")->setValue(5);
	ASSERT_EQ(table()->rowCount(), 5);
	EXPECT_EQ(table()->item(3, 0)->text(), "0.100");
	EXPECT_EQ(table()->item(4, 1)->text(), "A");

	spin("spinBoxColumnCount")->setValue(2);
	EXPECT_EQ(table()->rowCount(), 2);
	// The hidden third layer must not reach the project: two steps and two assignments.
	Result r = store();
	EXPECT_EQ(r.disc.XSteps.m_data, (std::vector<double>{ 0.2, 0.1 }));
	EXPECT_EQ(r.assignments.size(), 2u);
	discretise(r);
	EXPECT_GT(r.disc.XSteps.m_data.size(), 2u);

	spin("spinBoxColumnCount")->setValue(5);
	ASSERT_EQ(table()->rowCount(), 5);
	// C returns with its own 0.05 m, not with the default of a new layer, so shrinking only hid
	// it.
	EXPECT_EQ(table()->item(2, 0)->text(), "0.050");
	EXPECT_EQ(table()->item(2, 1)->text(), "C");
	EXPECT_EQ(m_page->layers().size(), 5u);
}


TEST_F(GeometryPageTest, DiscretisationRefinesEachLayerAndMovesAssignments) {
	struct Case {
		unsigned int	type;
		int				direction;	// 0 x, 1 y
	};
	// Only the direction in which the layers are stacked is refined: x for vertical layers, y for
	// horizontal ones.
	for (const Case c : { Case{ 0, 0 }, Case{ 1, 1 } }) {
		SCOPED_TRACE(c.type);
		threeLayers(c.type);
		Result r = store();
		// the interfaces page's side assignments at the first and the last element
		Assignment first, last;
		first.m_type = last.m_type = Assignment::AT_Interface;
		first.m_reference = "Inside";
		last.m_reference = "Outside";
		first.m_location = c.direction == 0 ? Assignment::AL_Left : Assignment::AL_Bottom;
		last.m_location = c.direction == 0 ? Assignment::AL_Right : Assignment::AL_Top;
		// set() takes left, bottom, back, right, top, front. With three layers the last element
		// has index 2, so "Outside" starts there and has to move to the last index of the refined
		// grid.
		if (c.direction == 0) {
			first.m_range.set(0, 0, 0, 0, 0, 0);
			last.m_range.set(2, 0, 0, 2, 0, 0);
		}
		else {
			first.m_range.set(0, 0, 0, 0, 0, 0);
			last.m_range.set(0, 2, 0, 0, 2, 0);
		}
		// Appended behind the three material assignments, so they are found at indices 3 and 4
		// after the refinement.
		r.assignments.push_back(first);
		r.assignments.push_back(last);
		discretise(r);

		const std::vector<double> & steps = c.direction == 0 ? r.disc.XSteps.m_data : r.disc.YSteps.m_data;
		const std::vector<double> & other = c.direction == 0 ? r.disc.YSteps.m_data : r.disc.XSteps.m_data;
		EXPECT_EQ(other, std::vector<double>{ 1.0 });
		EXPECT_GT(steps.size(), 10u);
		for (double s : steps) {
			// Widths stay between 1 mm and 2 cm; the tolerance only absorbs rounding.
			EXPECT_GE(s, 0.001 - 1e-12);
			EXPECT_LE(s, 0.02 + 1e-12);
		}
		// per layer: its refined elements sum to its thickness and its assignment covers them
		const std::map<std::string, double> thickness{ { "A", 0.2 }, { "B", 0.1 }, { "C", 0.05 } };
		// Counts the elements of the three ranges. The sum equals the grid's size when the ranges
		// neither leave gaps nor overlap.
		unsigned int covered = 0;
		for (const auto & layer : thickness) {
			SCOPED_TRACE(layer.first);
			const Assignment * a = materialAssignment(r.assignments, layer.first);
			ASSERT_NE(a, nullptr);
			const unsigned int lo = c.direction == 0 ? a->m_range.m_left : a->m_range.m_bottom;
			const unsigned int hi = c.direction == 0 ? a->m_range.m_right : a->m_range.m_top;
			ASSERT_LE(lo, hi);
			ASSERT_LT(hi, steps.size());
			// The range includes hi, whereas the end iterator is exclusive, hence the + 1.
			EXPECT_NEAR(std::accumulate(steps.begin() + lo, steps.begin() + hi + 1, 0.0), layer.second, 1e-12);
			covered += hi - lo + 1;
		}
		EXPECT_EQ(covered, steps.size());
		// the faces stay at the outer elements
		const Assignment & f = r.assignments[3];
		const Assignment & l = r.assignments[4];
		EXPECT_EQ(f.m_range.m_left, 0u);
		EXPECT_EQ(f.m_range.m_bottom, 0u);
		EXPECT_EQ(c.direction == 0 ? f.m_range.m_right : f.m_range.m_top, 0u);
		// The first face must still be at index 0 and the last one at size - 1, each one element
		// deep. A face left at index 2 would lie inside the construction.
		const unsigned int lastIndex = static_cast<unsigned int>(steps.size() - 1);
		EXPECT_EQ(c.direction == 0 ? l.m_range.m_left : l.m_range.m_bottom, lastIndex);
		EXPECT_EQ(c.direction == 0 ? l.m_range.m_right : l.m_range.m_top, lastIndex);
	}
}


// Summed in order, as the grid's coordinates are, a layer's refined widths give its typed
// thickness to the last bit, also for thicknesses no multiple of the widths' rounding holds.
TEST_F(GeometryPageTest, RefinedWidthsAddUpToTheTypedThicknessExactly) {
	// The third seed has a layer of 0.000001 m next to one of nearly 1 m. It must keep its
	// thickness while none of its cells falls below the minimum, so it cannot be divided at will.
	const std::vector<std::vector<KorWizardSeedLayer> > seeds = {
		{ { 0.123457, "A" }, { 0.2405, "B" }, { 0.033333, "C" } },
		{ { 0.123457, "A" } },
		{ { 0.000001, "A" }, { 0.987654, "B" }, { 0.1, "C" } },
	};
	for (const auto & seed : seeds) {
		SCOPED_TRACE(seed.size());
		m_page->setFromSeed(0, seed);
		m_page->setMaterials(m_materials);
		Result r = store();
		discretise(r);
		const std::vector<double> & steps = r.disc.XSteps.m_data;
		ASSERT_GT(steps.size(), seed.size());
		for (const KorWizardSeedLayer & layer : seed) {
			SCOPED_TRACE(layer.m_thickness);
			const Assignment * a = materialAssignment(r.assignments, layer.m_materialName);
			ASSERT_NE(a, nullptr);
			ASSERT_LT(a->m_range.m_right, steps.size());
			// Added from left to right on purpose: floating-point sums depend on the order, and
			// another order may differ in the last bit.
			double sum = 0;
			for (unsigned int i = a->m_range.m_left; i <= a->m_range.m_right; ++i) {
				// no cell below the solver's smallest width
				EXPECT_GE(steps[i], LayerTableItemDelegate::minimumThickness());
				sum += steps[i];
			}
			// EXPECT_EQ compares exactly. EXPECT_DOUBLE_EQ would accept a few units in the last
			// place and miss what this test is about.
			EXPECT_EQ(sum, layer.m_thickness);
		}
	}
}


TEST_F(GeometryPageTest, OneLayerIsRefinedNoDiscretisationForUncheckedBoxOrNoMaterials) {
	// one layer is refined too: the solver takes no grid of one element
	m_page->setFromSeed(0, { { 0.3, "A" } });
	m_page->setMaterials(m_materials);
	Result one = store();
	discretise(one);
	// 0.3 m with cells of at most 0.02 m needs at least 15 of them.
	EXPECT_GT(one.disc.XSteps.m_data.size(), 10u);
	EXPECT_NEAR(std::accumulate(one.disc.XSteps.m_data.begin(), one.disc.XSteps.m_data.end(), 0.0), 0.3, 1e-12);

	threeLayers(0);
	discretisationBox()->setChecked(false);
	EXPECT_FALSE(m_wizard.field("createDiscretisation").toBool());
	// With the box unticked the grid keeps one step per layer, here three.
	Result unchecked = store();
	discretise(unchecked);
	EXPECT_EQ(unchecked.disc.XSteps.m_data.size(), 3u);
	discretisationBox()->setChecked(true);

	// without materials new layers have none: no assignments, no refinement
	KorNewProjectWPGeometry * bare = new KorNewProjectWPGeometry(&m_wizard);
	// This page has the wizard as its parent but is not added to it, so its fields do not meet
	// those of m_page under the same names.
	bare->setMaterials({});
	bare->findChild<QSpinBox *>("spinBoxColumnCount")->setValue(3);
	Result r;
	bare->storeGeometry(r.disc, r.assignments, {});
	bare->createDiscretisation(r.disc, r.assignments, {});
	// The layers still exist with their default thickness, so the grid has three steps even though
	// nothing is assigned to them.
	EXPECT_EQ(r.disc.XSteps.m_data, std::vector<double>(3, 0.1));
	EXPECT_TRUE(r.assignments.empty());
}


TEST_F(GeometryPageTest, SeedWithFourHorizontalLayers) {
	// Horizontal layers are counted in rows, so four layers give 4 rows and 1 column, and the
	// column count is locked.
	m_page->setFromSeed(1, { { 0.01, "A" }, { 0.2, "B" }, { 0.0, "C" }, { 0.05, "A" } });
	m_page->setMaterials(m_materials);
	EXPECT_EQ(m_wizard.field("geometryType").toInt(), 1);
	EXPECT_EQ(m_wizard.field("columnCount").toInt(), 1);
	EXPECT_EQ(m_wizard.field("rowCount").toInt(), 4);
	ASSERT_EQ(table()->rowCount(), 4);
	EXPECT_EQ(table()->item(1, 1)->text(), "B");
	// a layer of no thickness would give a zero-width row
	EXPECT_EQ(table()->item(2, 0)->text(), "0.001");
	EXPECT_FALSE(spin("spinBoxColumnCount")->isEnabled());
}


TEST_F(GeometryPageTest, RenamedMaterialsReachTheLayers) {
	threeLayers(0);
	// No layer uses "X", so that entry has no effect. Layers whose name is not in the map keep it.
	m_page->renameLayerMaterials({ { "B", "B2" }, { "X", "Y" } });
	EXPECT_EQ(table()->item(1, 1)->text(), "B2");
	EXPECT_EQ(table()->item(0, 1)->text(), "A");
	// renaming again with the same map keeps the replaced names
	m_page->renameLayerMaterials({ { "B", "B2" } });
	EXPECT_EQ(m_page->layers()[1].m_materialName, "B2");
}


TEST_F(GeometryPageTest, LayerEditorsWriteThicknessAndMaterial) {
	threeLayers(0);
	// Column 0 is the thickness, column 1 the material. The editors are created through the
	// delegate, not by the view, so the test has to delete them itself.
	QAbstractItemDelegate * delegate = table()->itemDelegate();
	const QModelIndex thicknessIndex = table()->model()->index(1, 0);
	QWidget * editor = delegate->createEditor(table()->viewport(), QStyleOptionViewItem(), thicknessIndex);
	auto * edit = qobject_cast<QLineEdit *>(editor);
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(edit->text(), "0.100");
	// no layer of no thickness: the text is refused, the layer keeps its thickness
	edit->selectAll();
	QTest::keyClicks(edit, "0");
	delegate->setModelData(edit, table()->model(), thicknessIndex);
	// The refusal has to show in both places, the page's layer and the table's text.
	EXPECT_DOUBLE_EQ(m_page->layers()[1].m_thickness, 0.1);
	EXPECT_EQ(table()->item(1, 0)->text(), "0.100");
	edit->selectAll();
	QTest::keyClicks(edit, "0.125");
	delegate->setModelData(edit, table()->model(), thicknessIndex);
	EXPECT_DOUBLE_EQ(m_page->layers()[1].m_thickness, 0.125);
	EXPECT_EQ(table()->item(1, 0)->text(), "0.125");
	delete editor;

	const QModelIndex materialIndex = table()->model()->index(2, 1);
	editor = delegate->createEditor(table()->viewport(), QStyleOptionViewItem(), materialIndex);
	auto * combo = qobject_cast<QComboBox *>(editor);
	ASSERT_NE(combo, nullptr);
	ASSERT_EQ(combo->count(), 3);
	EXPECT_EQ(combo->itemData(1).toString(), "${Material Database}/B.m6");
	// Brings the layer's current material into the box. Without this step the box would not have
	// to stand at "C".
	delegate->setEditorData(combo, materialIndex);
	EXPECT_EQ(combo->currentText(), "C");
	combo->setCurrentIndex(1);
	delegate->setModelData(combo, table()->model(), materialIndex);
	EXPECT_EQ(m_page->layers()[2].m_materialName, "B");
	// The new material must reach the project as well, in the third assignment, because they
	// follow the order of the layers.
	EXPECT_EQ(store().assignments[2].m_reference, "B");
	delete editor;
}


TEST_F(GeometryPageTest, DrawingSetsGridAndIsOfferedAgain) {
	m_page->setMaterials(m_materials);
	setType(2);
	const std::vector<double> widths{ 0.3, 0.2 };
	const std::vector<double> heights{ 0.1, 0.4, 0.25 };
	Assignment drawn;
	drawn.m_type = Assignment::AT_Material;
	drawn.m_reference = "B";
	// Columns 0 to 1 and rows 0 to 2: the rectangle covers the whole grid of 2 widths and 3
	// heights.
	drawn.m_range.set(0, 0, 0, 1, 2, 0);

	std::size_t rectanglesShown = 0;
	// Captured by reference below, so changing it later changes how the next dialog run ends.
	int result = QDialog::Accepted;
	WizardTest::ExecHook hook([&](QDialog & dialog) {
		auto & construction = static_cast<KorInput2DConstructionDialog &>(dialog);
		// Read before the grid is set, so it tells what the page handed to the dialog: nothing at
		// first, the one drawn rectangle the second time.
		rectanglesShown = construction.rectangles().size();
		construction.setConstructionGrid(widths, heights, { drawn });
		return result;
	});
	QPushButton * button = m_page->findChild<QPushButton *>("pushButton2DConstruction");
	QTest::mouseClick(button, Qt::LeftButton);
	EXPECT_EQ(rectanglesShown, 0u);
	// The page takes its counts from the drawing: two widths and three heights.
	EXPECT_EQ(spin("spinBoxColumnCount")->value(), 2);
	EXPECT_EQ(spin("spinBoxRowCount")->value(), 3);

	Result r = store();
	EXPECT_EQ(r.disc.XSteps.m_data, widths);
	EXPECT_EQ(r.disc.YSteps.m_data, heights);
	ASSERT_EQ(r.assignments.size(), 1u);
	EXPECT_EQ(r.assignments[0].m_reference, "B");

	// the next run continues the drawing; a rejected run changes nothing
	result = QDialog::Rejected;
	QTest::mouseClick(button, Qt::LeftButton);
	EXPECT_EQ(rectanglesShown, 1u);
	EXPECT_EQ(store().disc.XSteps.m_data, widths);

	// the drawing is only used by the free grids
	m_page->setFromSeed(0, { { 0.2, "A" }, { 0.1, "C" } });
	// Two assignments come from the two layers. The drawing would have given one.
	EXPECT_EQ(store().assignments.size(), 2u);
	setType(5);
	EXPECT_EQ(store().disc.ZSteps.m_data, std::vector<double>{ 0.0 });
	// The switch to layers did not discard the drawing: type 5 uses its widths again, now with the
	// z step of width 0.
	EXPECT_EQ(store().disc.XSteps.m_data, widths);
}


TEST_F(GeometryPageTest, FreshPageTakesTheFirstMaterialForItsOneLayer) {
	// The first layer is only created once the materials are known, so the table is empty until
	// then.
	EXPECT_EQ(table()->rowCount(), 0);
	m_page->setMaterials(m_materials);
	ASSERT_EQ(table()->rowCount(), 1);
	EXPECT_EQ(table()->item(0, 0)->text(), "0.100");
	EXPECT_EQ(table()->item(0, 1)->text(), "A");
	const Result r = store();
	EXPECT_EQ(r.disc.XSteps.m_data, std::vector<double>{ 0.1 });
	ASSERT_EQ(r.assignments.size(), 1u);
	expectRange(&r.assignments[0], 0, 0, 0, 0);
	// new layers take the first material too
	spin("spinBoxColumnCount")->setValue(2);
	EXPECT_EQ(table()->item(1, 1)->text(), "A");
}


/*! Next is refused, with the reason, for every geometry the solver would refuse: a free grid
	without a drawn construction has no material, a single layer without discretisation is one
	element, layers without material give no construction. */
TEST_F(GeometryPageTest, NextIsRefusedForAGeometryTheSolverCannotCalculate) {
	QStringList criticals;
	// Collects the messages instead of showing a dialog, which would wait for a user. The hook
	// refers to the local list and is shared by the program, so it must be taken out again at the
	// end.
	Panelo::Dialogs::hooks().critical = [&criticals](QWidget *, const QString &, const QString & text) {
		criticals << text; };
	struct Case {
		const char *	what;
		int				type;
		int				layers;			// of A, for the layer types
		bool			discretisation;
		bool			materials;
		// Only the beginning of the message, which is why the check below uses startsWith().
		const char *	refusal;		// nothing: Next is taken
	};
	const Case cases[] = {
		{ "2D without drawing", 2, 0, true, true, "This geometry needs a construction: please draw it with '2D construction'" },
		{ "3D without drawing", 3, 0, true, true, "This geometry needs a construction" },
		{ "3D rotation-symmetric without drawing", 5, 0, true, true, "This geometry needs a construction" },
		{ "one layer, discretisation unticked", 0, 1, false, true,
			"A construction of one layer is one element of the grid, which the solver cannot calculate. Please tick "
			"'Create discretisation' or add a layer." },
		{ "one horizontal layer, discretisation unticked", 1, 1, false, true, "A construction of one layer" },
		{ "one rotation-symmetric layer, discretisation unticked", 4, 1, false, true, "A construction of one layer" },
		{ "one layer, discretisation ticked", 0, 1, true, true, nullptr },
		{ "two layers, discretisation unticked", 0, 2, false, true, nullptr },
		{ "layers without material", 0, 2, true, false, "No layer has a material" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		// A new page per case, so that layers remembered from one case cannot make the next one
		// pass.
		KorNewProjectWPGeometry * page = new KorNewProjectWPGeometry(&m_wizard);
		page->setMaterials(c.materials ? m_materials : std::vector<KORVINA::MaterialReference>());
		if (c.layers > 0) {
			std::vector<KorWizardSeedLayer> layers;
			for (int i = 0; i < c.layers; ++i)
				layers.push_back(KorWizardSeedLayer{ 0.1, c.materials ? "A" : "" });
			// The seed sets the geometry type along with the layers. Cases without layers choose
			// the type in the combo box instead.
			page->setFromSeed(static_cast<unsigned int>(c.type), layers);
		}
		else
			page->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(c.type);
		// Set last, because the single-layer cases differ only in this box: the same layer is
		// refused without the tick and taken with it.
		page->findChild<QCheckBox *>("checkBoxDiscretisation")->setChecked(c.discretisation);
		criticals.clear();
		// QWizard calls validatePage() when Next is pressed and stays on the page if it returns
		// false.
		const bool taken = page->validatePage();
		EXPECT_EQ(taken, c.refusal == nullptr);
		if (c.refusal != nullptr) {
			// Exactly one message per refusal. The ASSERT also guards the access to the first
			// entry below.
			ASSERT_EQ(criticals.size(), 1);
			EXPECT_TRUE(criticals[0].startsWith(c.refusal)) << criticals[0].toStdString();
		}
		else
			EXPECT_TRUE(criticals.isEmpty());
		delete page;
	}
	// Removes the hook before the list it writes to goes out of scope.
	Panelo::Dialogs::restoreDefaults();
}
