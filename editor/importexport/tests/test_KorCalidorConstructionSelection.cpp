/*
 * Checks how a Calidor project's room constructions appear in the selection dialog and how the
 * chosen one is turned into a wizard seed. Before each test the fixture sets up three materials
 * and reads one project file; tests then change their own copy of that project to reach special
 * cases. The dialog tests drive the real widgets and read the selected index back, while the seed
 * tests pass an index straight to the static createWizardSeed(). Messages and error text gather in
 * members, so the tests that seed repeatedly clear the messages in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "EditorTestPaths.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorCalidorProjectReader_v3_4_3_5.h"
#include "KorMaterialIdMapper.h"
#include "KorWizardSeed.h"
#include "test_KorImportMaterialDatabase.h"

namespace {

/*! The project of house.rmxml: six room constructions, of which 0 and 1 import. */
class KorCalidorSelectionTest : public KorImportMaterialDatabaseTest {
protected:
	// The material files end in the Calidor ids 12, 20 and 7, while the names given here differ
	// from the project's own, such as 'Solid brick' against 'Ziegel'. A mapping expected below can
	// therefore not come from equal names.
	void SetUp() override {
		KorImportMaterialDatabaseTest::SetUp();
		material("db/Lime_plaster_12.m6", "Lime plaster K");
		material("db/bricks/Brick_20.m6", "Solid brick");
		material("userdb/Foam_7.m6", "Foam");
		KorCalidorProjectReader_v3_4_3_5 reader;
		QVector<KorImportMessage> messages;
		QString error;
		// A fatal failure in SetUp() keeps gtest from running the test body, so no test works on a
		// half-read project.
		ASSERT_TRUE(reader.readProject(KORVINA_EDITOR_TEST_DATA_DIR "/imp/house.rmxml", m_project, messages, error));
	}
	// Passes the same m_seed on each call, so anything left from an earlier call would show up in
	// the next result.
	bool seed(int index) {
		return KorCalidorConstructionSelectionDialog::createWizardSeed(m_mapper, m_project, index, m_seed, m_messages,
			m_error);
	}

	KorCalidorProject		m_project;
	KorMaterialIdMapper		m_mapper;
	KorWizardSeed			m_seed;
};

// Needs an item in each cell of the row, since item() returns null for a cell without one.
QStringList rowTexts(const QTableWidget * table, int row) {
	QStringList texts;
	for (int c = 0; c < table->columnCount(); ++c)
		texts << table->item(row, c)->text();
	return texts;
}

} // namespace


// Takes one dialog through its states: no project, six constructions, another row, no selection,
// accepted, and emptied again. Each step starts from what the step before left behind.
TEST_F(KorCalidorSelectionTest, TheTableListsEveryRoomConstructionWithTheFirstSelected) {
	KorCalidorConstructionSelectionDialog dialog(nullptr);
	QTableWidget * table = dialog.findChild<QTableWidget *>();
	QPushButton * ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(dialog.windowTitle(), QString("Select Calidor construction"));
	EXPECT_EQ(dialog.size(), QSize(780, 360));
	EXPECT_EQ(dialog.findChild<QLabel *>()->text(), QString("Calidor projects can contain multiple constructions. "
		"Please select the construction that should be imported into Korvina."));
	// Without project data there is no row to accept, which shows as a disabled OK and the index
	// -1.
	EXPECT_FALSE(ok->isEnabled());
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), -1);

	dialog.setProjectData(m_project);
	QStringList headers;
	for (int c = 0; c < table->columnCount(); ++c)
		headers << table->horizontalHeaderItem(c)->text();
	EXPECT_EQ(headers, QStringList({ "Construction", "Usage", "Area", "Orientation", "Inclination", "Window" }));
	EXPECT_FALSE(table->verticalHeader()->isVisible());
	EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
	ASSERT_EQ(table->rowCount(), 6);
	// The area column adds opaque and window area: 10.5 m2 and 2.25 m2 in the file give 12.75 m2.
	EXPECT_EQ(rowTexts(table, 0), QStringList({ "Outer wall [1]", "Outside", "12.75 m2", "180.0 deg", "90.0 deg", "yes" }));
	// This construction type has an empty name, so the table shows a substitute, whereas the
	// seed's description further below quotes the empty name.
	EXPECT_EQ(rowTexts(table, 1), QStringList({ "Construction 2", "Inside", "20.00 m2", "0.0 deg", "0.0 deg", "no" }));
	// The project holds no construction type with id 9. The row is listed all the same; it is
	// createWizardSeed() that refuses it.
	EXPECT_EQ(rowTexts(table, 2), QStringList({ "Unknown construction type (9)", "Fixed temperature", "0.00 m2",
		"0.0 deg", "90.0 deg", "no" }));
	// Apart from its texts the row carries the index of its room construction as user data.
	EXPECT_EQ(table->item(5, 0)->data(Qt::UserRole).toInt(), 5);
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), 0);
	EXPECT_TRUE(ok->isEnabled());

	// a click on any cell selects the row's construction
	table->setCurrentCell(4, 3);
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), 4);
	// clearSelection() leaves the current cell in row 4, so the index has to come from the
	// selection; the current row would still give 4 here.
	table->clearSelection();
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), -1);
	EXPECT_FALSE(ok->isEnabled());

	// OK accepts the selected row
	table->selectRow(1);
	EXPECT_TRUE(ok->isEnabled());
	// click() does nothing on a disabled button, hence the check before it. The selected index
	// must stay readable after the dialog was accepted, because the import needs it then.
	ok->click();
	EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), 1);

	// a project without constructions leaves OK disabled
	dialog.setProjectData(KorCalidorProject());
	EXPECT_EQ(table->rowCount(), 0);
	EXPECT_FALSE(ok->isEnabled());
}


TEST_F(KorCalidorSelectionTest, ADoubleClickImportsThatRow) {
	KorCalidorConstructionSelectionDialog dialog(nullptr);
	dialog.setProjectData(m_project);
	// The dialog must be visible for the checks of isVisible() below, and the table needs its
	// layout before a cell has a usable rectangle.
	dialog.show();
	QTableWidget * table = dialog.findChild<QTableWidget *>();
	// visualItemRect() gives viewport coordinates, so the mouse events go to the viewport. Row 3
	// is not the row selected at the start, so the index 3 at the end can only come from the
	// mouse.
	const QRect cell = table->visualItemRect(table->item(3, 2));
	// a double click arrives after the first click of it
	QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
	EXPECT_TRUE(dialog.isVisible());
	QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
	EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
	EXPECT_FALSE(dialog.isVisible());
	EXPECT_EQ(dialog.selectedRoomConstructionIndex(), 3);
}


// Type 1 is expected where the inclination lies less than 45 degrees from 0 or a multiple of 180,
// type 0 elsewhere. The limits themselves belong to type 0: 44.9 gives 1 and 45 gives 0. 150 is 30
// degrees short of 180 and gives 1, -170 is 10 degrees from -180 and gives 1, and 225 is exactly
// 45 degrees past 180 and gives 0.
TEST_F(KorCalidorSelectionTest, InclinationDecidesBetweenWallAndHorizontalConstruction) {
	struct Case { double inclination; unsigned int type; };
	const Case cases[] = {
		{ 0, 1 }, { 30, 1 }, { 150, 1 }, { 180, 1 }, { -30, 1 }, { 360, 1 }, { 44.9, 1 }, { -170, 1 },
		{ 45, 0 }, { 90, 0 }, { 135, 0 }, { -90, 0 }, { 225, 0 }, { 270, 0 },
	};
	for (const Case & c : cases)
		EXPECT_EQ(KorCalidorConstructionSelectionDialog::geometryTypeForInclination(c.inclination), c.type)
			<< c.inclination;

	// the room construction's inclination reaches the seed
	m_project.m_roomConstructions[0].m_inclination = -30;
	ASSERT_TRUE(seed(0)) << m_error.toStdString();
	// The file's own inclination of 90 would give 0, so a 1 shows that the changed value was used.
	EXPECT_EQ(m_seed.m_geometryType, 1u);
}


// Checks the seed for construction 0 and then, on the same m_seed, for construction 1. Layers or
// materials that were added to the old ones instead of replacing them would show in the sizes, 3
// and 2 first and 1 and 1 afterwards.
TEST_F(KorCalidorSelectionTest, TheChosenConstructionFillsTheSeed) {
	// The import must clear a location left in the seed, as it also sets m_noClimateLocation.
	m_seed.m_climateLocation = "stale";
	ASSERT_TRUE(seed(0)) << m_error.toStdString();
	// The text runs from the project name through the construction and its figures to the
	// project's description after a blank line. Here the two areas stand apart, 10.50 and 2.25,
	// where the table shows their sum.
	EXPECT_EQ(m_seed.m_description, QString("House B\nImported from Calidor construction 'Outer wall'.\n"
		"Orientation: 180.0 deg, inclination: 90.0 deg, opaque area: 10.50 m2, window area: 2.25 m2.\n\nTwo rooms"));
	EXPECT_TRUE(m_seed.m_hygrothermal);
	EXPECT_TRUE(m_seed.m_noClimateLocation);
	EXPECT_TRUE(m_seed.m_climateLocation.isEmpty());
	EXPECT_EQ(m_seed.m_geometryType, 0u);
	EXPECT_TRUE(m_seed.m_leftIsOutside);

	// Layers keep the order of the construction type and may repeat a material, as the plaster on
	// both faces does.
	ASSERT_EQ(m_seed.m_layers.size(), 3u);
	EXPECT_EQ(m_seed.m_layers[0].m_thickness, 0.015);
	EXPECT_EQ(m_seed.m_layers[0].m_materialName, "Lime plaster K");
	EXPECT_EQ(m_seed.m_layers[1].m_thickness, 0.24);
	EXPECT_EQ(m_seed.m_layers[1].m_materialName, "Solid brick");
	EXPECT_EQ(m_seed.m_layers[2].m_thickness, 0.01);
	EXPECT_EQ(m_seed.m_layers[2].m_materialName, "Lime plaster K");

	// Each material is held once however many layers use it, so three layers lead to two
	// materials, in the order of first use.
	ASSERT_EQ(m_seed.m_materials.size(), 2u);
	const KorWizardSeedMaterial & plaster = m_seed.m_materials[0];
	EXPECT_EQ(plaster.m_sourceId, 12u);
	EXPECT_EQ(plaster.m_name, QString("Lime plaster"));
	EXPECT_EQ(plaster.m_productName, QString("KP 1"));
	EXPECT_EQ(plaster.m_producer, QString("Werk"));
	EXPECT_EQ(plaster.m_rho, 1600);
	EXPECT_EQ(plaster.m_lambda, 0.7);
	EXPECT_EQ(plaster.m_mu, 12);
	EXPECT_EQ(plaster.m_w_80, 25);
	EXPECT_EQ(plaster.m_w_sat, 280);
	EXPECT_EQ(plaster.m_m_Aw, 0);
	// The reference holds a placeholder in place of the database folder: db/ and userdb/ each have
	// their own, and a subfolder such as bricks/ stays in the path.
	EXPECT_EQ(plaster.m_reference.m_filename.str(), "${Material Database}/Lime_plaster_12.m6");
	EXPECT_EQ(m_seed.m_materials[1].m_reference.m_filename.str(), "${Material Database}/bricks/Brick_20.m6");

	// The plaster is used by two layers but reported once, and the summary counts layers, not
	// materials.
	EXPECT_EQ(texts(m_messages), QStringList({
		"I Mapped Calidor material 'Lime plaster' (id 12) to Korvina material 'Lime plaster K' from material database.",
		"I Mapped Calidor material 'Ziegel' (id 20) to Korvina material 'Solid brick' from material database.",
		"I Prepared wizard seed for Calidor construction 'Outer wall' with 3 layers." }));

	// a floor without name or description lines; w80 of 120 in the file is 0.12 (its layer has no
	// thickness in the file, which is refused below)
	m_project.m_constructionTypes.at(2).m_layerThicknesses = { 0.2 };
	// With both texts empty, their lines and the blank line between must drop out, so that the
	// description neither starts nor ends with line breaks.
	m_project.m_projectName.clear();
	m_project.m_description.clear();
	m_messages.clear();
	ASSERT_TRUE(seed(1)) << m_error.toStdString();
	EXPECT_EQ(m_seed.m_description, QString("Imported from Calidor construction ''.\n"
		"Orientation: 0.0 deg, inclination: 0.0 deg, opaque area: 20.00 m2, window area: 0.00 m2."));
	EXPECT_EQ(m_seed.m_geometryType, 1u);
	ASSERT_EQ(m_seed.m_materials.size(), 1u);
	EXPECT_EQ(m_seed.m_materials[0].m_w_80, 0.12);
	EXPECT_EQ(m_seed.m_materials[0].m_reference.m_filename.str(), "${User Material Database}/Foam_7.m6");
	ASSERT_EQ(m_seed.m_layers.size(), 1u);
	EXPECT_EQ(m_seed.m_layers[0].m_thickness, 0.2);
}


// Runs createWizardSeed() on input it has to refuse and compares the exact reason. Only the failed
// mapping of 'Zero' leaves a message as well; in the other cases the message list has to stay
// empty.
TEST_F(KorCalidorSelectionTest, ConstructionsThatCannotBeImportedFailWithTheirReason) {
	KorCalidorProject mismatched;
	mismatched.m_roomConstructions.resize(1);
	mismatched.m_roomConstructions[0].m_constructionId = 8;
	mismatched.m_constructionTypes[8].m_name = "Half";
	// Two thicknesses against one material id: the lists are meant to run in parallel, so unequal
	// lengths make the layer stack invalid.
	mismatched.m_constructionTypes[8].m_layerThicknesses = { 0.1, 0.2 };
	mismatched.m_constructionTypes[8].m_layerMaterialIds = { 12 };
	// a layer of the outer wall that is not finite, not above 0 m or thicker than 10 m
	auto withSecondLayer = [this](double d) {
		// Works on a copy, so each variant differs from the file in this one thickness. Index 1 is
		// the second layer, which the error text calls layer 2.
		KorCalidorProject p = m_project;
		p.m_constructionTypes.at(1).m_layerThicknesses[1] = d;
		return p;
	};
	// Comparisons with NaN are false, so a test for 'd <= 0 or d > 10' alone would let it pass as
	// a thickness.
	const KorCalidorProject notANumber = withSecondLayer(std::nan(""));
	const KorCalidorProject infinite = withSecondLayer(HUGE_VAL);
	const KorCalidorProject negative = withSecondLayer(-0.1);
	const KorCalidorProject huge = withSecondLayer(1e300);
	const KorCalidorProject tooThick = withSecondLayer(10.5);
	const QString thickness = "Layer %1 of construction '%2' has the thickness '%3' m; a layer must be thicker "
		"than 0 m and not thicker than 10 m.";
	const std::string nanText = thickness.arg(2).arg("Outer wall [1]").arg("nan").toStdString();
	const std::string infText = thickness.arg(2).arg("Outer wall [1]").arg("inf").toStdString();
	const std::string negativeText = thickness.arg(2).arg("Outer wall [1]").arg("-0.1").toStdString();
	// The error text writes the number in its shortest form, so 1e300 appears as 1e+300.
	const std::string hugeText = thickness.arg(2).arg("Outer wall [1]").arg("1e+300").toStdString();
	const std::string tooThickText = thickness.arg(2).arg("Outer wall [1]").arg("10.5").toStdString();
	// a layer without d in the file has no thickness
	const std::string missingText = "Layer 1 of construction 'Construction 2' has no thickness.";

	struct Case { const KorCalidorProject * project; int index; const char * error; const char * lastMessage; };
	// The table keeps addresses of the projects and c_str() pointers of the texts, so those
	// objects have to live as long as the table. Index 6 is the first one past the six room
	// constructions.
	const Case cases[] = {
		{ &m_project, -1, "No Calidor construction was selected for import.", nullptr },
		{ &m_project, 6, "No Calidor construction was selected for import.", nullptr },
		{ &m_project, 2, "Selected Calidor construction references unknown construction type id 9.", nullptr },
		{ &m_project, 3, "Selected Calidor construction type 'Empty' does not contain a valid layer stack.", nullptr },
		{ &mismatched, 0, "Selected Calidor construction type 'Half' does not contain a valid layer stack.", nullptr },
		{ &m_project, 4, "Construction 'Odd' references unknown Calidor material id 55.", nullptr },
		{ &m_project, 5, "Material mapping failed for Calidor material 'Zero'.",
			"E Material 'Zero' has no valid database id. Automatic mapping is not possible." },
		// refused before any material is mapped
		{ &notANumber, 0, nanText.c_str(), nullptr },
		{ &infinite, 0, infText.c_str(), nullptr },
		{ &negative, 0, negativeText.c_str(), nullptr },
		{ &huge, 0, hugeText.c_str(), nullptr },
		{ &tooThick, 0, tooThickText.c_str(), nullptr },
		{ &m_project, 1, missingText.c_str(), nullptr },
	};
	for (const Case & c : cases) {
		// The members are shared by all cases; without clearing them, the message of 'Zero' would
		// make the cases after it fail.
		m_messages.clear();
		m_error.clear();
		EXPECT_FALSE(KorCalidorConstructionSelectionDialog::createWizardSeed(m_mapper, *c.project, c.index, m_seed,
			m_messages, m_error)) << c.index;
		EXPECT_EQ(m_error, QString(c.error)) << c.index;
		if (c.lastMessage == nullptr)
			EXPECT_TRUE(m_messages.isEmpty()) << c.index;
		else
			EXPECT_EQ(texts(m_messages), QStringList({ c.lastMessage })) << c.index;
	}
}
