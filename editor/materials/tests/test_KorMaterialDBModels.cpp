/*
 * Checks the table model that turns material database entries into cells, and the proxy model that
 * filters and sorts its rows. Fixture materials are built in memory and put into the two lists of
 * the settings, and update() then makes the model take them over, built-in rows first and user
 * rows after them. The tests read formatted text with the display role and raw values with the
 * user role, from the model through cell() or from the proxy in its own row order. The settings
 * are created before both models and destroyed after them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPixmap>
#include <QSettings>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialDBEntry.h"
#include "KorMaterialDBProxyModel.h"
#include "KorMaterialDBTableModel.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace {

// These two names select a settings store of its own for this test; SetUp() and TearDown() clear
// it, so no test sees values left by another.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMaterialDBModels";

using Col = KorMaterialDBTableModel::Columns;
using References = KorMaterialDBTableModel::ReferenceValues;

/*! What a fixture material holds. */
struct MaterialDef {
	int			id;
	const char *name;
	const char *file;			// file name below the database directory
	// Up to three categories, filled from the front; 0 stands for an unset one.
	int			categories[3];
	// 0 marks a current material, a positive number is the ID of its replacement, and -1 means
	// removed without a replacement.
	int			useInstead = 0;
	double		rho = -1;		// -1: not set
	double		lambda = -1;
	double		theta80 = -1;
	// False makes a material that passes the thermal check only, so the hygrothermal mode hides
	// it.
	bool		hygrothermal = true;
	const char *producer = "";
};

// Leaves the parameter untouched for a negative value, so that it counts as not set. A value of 0
// is set, since it is a value and not a gap.
void setPara(ZEK::Parameter & p, const char * name, double value) {
	if (value >= 0)
		p.set(name, value);
}

// Builds the entry without writing a file. The file name is still placed below dir, because the
// model compares it with the database directories to show a placeholder path.
KorMaterialDBEntry makeEntry(const MaterialDef & s, const std::string & dir) {
	PORA::Material m;
	m.m_ID = s.id;
	m.m_filename = ZEK::Path(dir + "/" + s.file);
	m.m_identification.m_name.setString(s.name, "en");
	if (*s.producer != '\0')
		m.m_identification.m_producer.setString(s.producer, "en");
	m.m_identification.m_category = PORA::MaterialCategory(s.categories[0], s.categories[1], s.categories[2]);
	m.m_identification.m_useInstead = s.useInstead;
	setPara(m.m_paraStorage[PORA::Material::MP_RHO], "RHO", s.rho);
	setPara(m.m_paraStorage[PORA::Material::MP_THETA_80], "THETA_80", s.theta80);
	setPara(m.m_paraTransport[PORA::Material::MP_LAMBDA], "LAMBDA", s.lambda);
	KorMaterialDBEntry e(m);
	// the verdicts of the checks are the database thread's business; here they are given
	e.m_thermalValid = true;
	e.m_hygrothermalValid = s.hygrothermal;
	// Kept opposite to the hygrothermal verdict, so that an entry does not claim both.
	e.m_thermalOnly = !s.hygrothermal;
	return e;
}

/*! Settings with a built-in and a user database in memory, both models on top. */
class KorMaterialDBModelsTest : public ::testing::Test {
protected:
	// The models get no settings passed in, so the settings object and its two directories are set
	// up first.
	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		m_settings = std::make_unique<KorSettings>(ORGANIZATION, APPLICATION);
		m_settings->m_directories[KorSettings::MaterialDatabase] = QString::fromStdString(m_dir.path("db"));
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = QString::fromStdString(m_dir.path("db_user"));
		m_model = std::make_unique<KorMaterialDBTableModel>(nullptr);
		m_model->setLangId("en");		// as the database dialog does
		m_proxy = std::make_unique<KorMaterialDBProxyModel>(nullptr);
		m_proxy->setSourceModel(m_model.get());
	}
	// Runs against the order of creation: the proxy goes before its source model, and both go
	// before the settings whose lists they show.
	void TearDown() override {
		m_proxy.reset();
		m_model.reset();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	// Replaces the built-in list and leaves the user list alone. Without the update() the model
	// would go on showing the former rows; its arguments are the width and height of the icons in
	// pixels.
	void setBuiltIn(std::initializer_list<MaterialDef> specs) {
		m_settings->m_dbMaterials.clear();
		for (const MaterialDef & s : specs)
			m_settings->m_dbMaterials.push_back(makeEntry(s, m_dir.path("db")));
		m_model->update(36, 20);
	}
	void setUser(std::initializer_list<MaterialDef> specs) {
		m_settings->m_userDbMaterials.clear();
		for (const MaterialDef & s : specs)
			m_settings->m_userDbMaterials.push_back(makeEntry(s, m_dir.path("db_user")));
		m_model->update(36, 20);
	}

	// Reads the source model, so the row follows the order of the lists and ignores the filters
	// and sorting of the proxy.
	QVariant cell(int row, int column, int role = Qt::DisplayRole) const {
		return m_model->index(row, column).data(role);
	}
	/*! The IDs of the proxy's rows, top to bottom. */
	std::vector<int> visibleIds() const {
		// Reads the raw ID by the user role, which needs no parsing of formatted text.
		std::vector<int> ids;
		for (int r = 0; r < m_proxy->rowCount(); ++r)
			ids.push_back(m_proxy->index(r, Col::Col_ID).data(Qt::UserRole).toInt());
		return ids;
	}

	KorvinaTest::ScratchDir								m_dir;
	std::unique_ptr<KorSettings>						m_settings;
	std::unique_ptr<KorMaterialDBTableModel>			m_model;
	std::unique_ptr<KorMaterialDBProxyModel>			m_proxy;
};

} // namespace


TEST_F(KorMaterialDBModelsTest, EmptyListsGiveNoRows) {
	setBuiltIn({});
	EXPECT_EQ(m_model->rowCount(), 0);
	// The columns do not depend on the rows and stay there for an empty database.
	EXPECT_EQ(m_model->columnCount(), 13);
	EXPECT_EQ(m_proxy->rowCount(), 0);
}


TEST_F(KorMaterialDBModelsTest, CellsShowValuesInDisplayUnitsAndKeepTheRawValue) {
	const QLocale before;
	// The expected texts use a comma for thousands and a point for decimals, so the default locale
	// is fixed here and put back at the end.
	QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
	setBuiltIn({ { 12, "Brick", "brick_12.m6", { 3, 0, 0 }, 0, 1800, 0.04, 0.0235 },
				 { 13, "Bare", "sub/bare_13.m6", { 1, 0, 0 } } });
	setUser({ { 20001, "My brick", "brick_20001.m6", { 3, 0, 0 } } });
	ASSERT_EQ(m_model->rowCount(), 3);

	EXPECT_EQ(cell(0, Col::Col_ID).toString(), "12");
	// Despite its name this column shows the density: 1800 becomes 1,800.0.
	EXPECT_EQ(cell(0, Col::Col_ProductID).toString(), "1,800.0");
	// The display multiplies by 1000 to get kg/m3, so 0.0235 reads 23.5, while the user role keeps
	// 0.0235 for sorting and comparing.
	EXPECT_EQ(cell(0, Col::Col_W80).toString(), "23.5");
	EXPECT_DOUBLE_EQ(cell(0, Col::Col_W80, Qt::UserRole).toDouble(), 0.0235);
	// The cell joins two values by a slash and puts dashes for a missing one. It therefore has a
	// text even when both are missing, unlike the single-value columns below.
	EXPECT_EQ(cell(0, Col::Col_LambdaDesign).toString(), "0.040/---");
	EXPECT_EQ(cell(1, Col::Col_LambdaDesign).toString(), "---/---");
	// a parameter that is not set has no value at all
	EXPECT_FALSE(cell(1, Col::Col_ProductID).isValid());
	EXPECT_FALSE(cell(1, Col::Col_W80, Qt::UserRole).isValid());

	EXPECT_EQ(cell(0, Col::Col_FilePath).toString(), "${Material Database}/brick_12.m6");
	EXPECT_EQ(cell(1, Col::Col_FilePath).toString(), "${Material Database}/sub/bare_13.m6");
	// Row 2 is the first user row, after the two built-in ones. The placeholder tells the
	// databases apart, and a subdirectory stays in the path, as in row 1.
	EXPECT_EQ(cell(2, Col::Col_FilePath).toString(), "${User Material Database}/brick_20001.m6");

	EXPECT_EQ(cell(0, Col::Col_ID, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
	EXPECT_FALSE(cell(0, Col::Col_Name, Qt::TextAlignmentRole).isValid());
	EXPECT_FALSE(m_model->headerData(Col::Col_Parametrization, Qt::Horizontal).isValid());
	EXPECT_EQ(m_model->headerData(Col::Col_W80, Qt::Horizontal).toString(), "W80 [kg/m3]");
	EXPECT_EQ(KorMaterialDBTableModel::columnKey(Col::Col_FilePath), "Col_FilePath");
	// The columns run from 0 to 12, so 13 is the first number past the end and yields an empty
	// key.
	EXPECT_TRUE(KorMaterialDBTableModel::columnKey(13).isEmpty());
	QLocale::setDefault(before);
}


TEST_F(KorMaterialDBModelsTest, DeprecatedMaterialsAreMarkedGreyAndStruckOutUnlessUsed) {
	// ID 5 is not in the list: the text about the replacement is made from the number alone.
	setBuiltIn({ { 1, "Old", "old_1.m6", { 1, 0, 0 }, 5 },
				 { 2, "Gone", "gone_2.m6", { 1, 0, 0 }, -1 },
				 { 3, "Fine", "fine_3.m6", { 1, 0, 0 } } });
	EXPECT_EQ(cell(0, Col::Col_Name).toString(), "Old - replaced by material with ID 5");
	// The raw name carries no suffix, so code that needs the name itself has to ask for the user
	// role.
	EXPECT_EQ(cell(0, Col::Col_Name, Qt::UserRole).toString(), "Old");
	EXPECT_EQ(cell(1, Col::Col_Name).toString(), "Gone - removed");
	EXPECT_EQ(cell(0, Col::Col_Name, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
	EXPECT_EQ(cell(1, Col::Col_Name, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
	EXPECT_FALSE(cell(2, Col::Col_Name, Qt::ForegroundRole).isValid());

	// Being removed strikes the name out, being replaced does not; both are grey.
	EXPECT_TRUE(cell(1, Col::Col_Name, Qt::FontRole).value<QFont>().strikeOut());
	EXPECT_FALSE(cell(0, Col::Col_Name, Qt::FontRole).isValid());
	// The argument is a row and not an ID: row 1 is the removed material with ID 2. Its bold font
	// takes the place of the strike-out, so a material in use stays readable.
	m_model->markMaterialInProject(1);
	const QFont used = cell(1, Col::Col_Name, Qt::FontRole).value<QFont>();
	EXPECT_TRUE(used.bold());
	EXPECT_FALSE(used.strikeOut());

	m_proxy->setShowDeprecated(false);
	EXPECT_EQ(visibleIds(), std::vector<int>({ 3 }));
}


TEST_F(KorMaterialDBModelsTest, RowFilters) {
	setBuiltIn({ { 1, "Brick red", "a_1.m6", { 3, 0, 0 } },
				 { 2, "Lime plaster", "b_2.m6", { 1, 3, 0 } },
				 { 3, "Concrete", "c_3.m6", { 1, 0, 3 }, 0, -1, -1, -1, true, "Brickworks Ltd" },
				 { 4, "Loam", "d_4.m6", { 2, 0, 0 }, 0, -1, -1, -1, false } });
	// One filter setting with the IDs expected in view order. The category index is the category
	// plus one, with 0 for no category filter, so index 4 looks for category 3.
	struct Case {
		const char *	what;
		int				categoryIndex;
		const char *	nameFilter;
		int				simulationType;
		std::vector<int> ids;
	};
	// In the category case material 3 drops out because its second category is 0, which hides the
	// 3 behind it. A filter of blanks differs from an empty one: it matches no material, while the
	// empty text lets them all through.
	const Case cases[] = {
		{ "everything hygrothermal", 0, "", 1, { 1, 2, 3 } },
		{ "thermal mode shows the rest", 0, "", 0, { 1, 2, 3, 4 } },
		// the third category is looked at only when the second is set
		{ "category 3", 4, "", 1, { 1, 2 } },
		// every word must be found, each in the name or in the producer
		{ "words of two materials", 0, "lime brick", 1, {} },
		{ "both words, any order", 0, "red BRICK", 1, { 1 } },
		{ "words in the producer", 0, "works brick", 1, { 3 } },
		{ "one word in the name, one in the producer", 0, "concrete ltd", 1, { 3 } },
		{ "wildcard word", 0, "bri*k", 1, { 1, 3 } },
		{ "blanks only", 0, "   ", 1, {} },
	};
	// The proxy keeps its filters between the cases, so all three are set each time and no case
	// depends on the one before.
	for (const Case & c : cases) {
		SCOPED_TRACE(c.what);
		m_proxy->setCategoryIndex(c.categoryIndex);
		m_proxy->setNameFilter(c.nameFilter);
		m_proxy->setSimulationType(c.simulationType);
		EXPECT_EQ(visibleIds(), c.ids);
	}
}


// A name filter lists the material named so first, then those beginning with the typed text,
// then those containing it, then those with its words elsewhere, in either sort order.
TEST_F(KorMaterialDBModelsTest, BestMatchesOfTheNameFilterComeFirst) {
	setBuiltIn({ { 1, "Lime-sand brick", "a_1.m6", { 1, 0, 0 } },
				 { 2, "Plaster, lime", "b_2.m6", { 1, 0, 0 } },
				 { 3, "Old lime plaster", "c_3.m6", { 1, 0, 0 } },
				 { 4, "Lime plaster, fine", "d_4.m6", { 1, 0, 0 } },
				 { 5, "Lime  plaster", "e_5.m6", { 1, 0, 0 } },
				 { 6, "Fine lime plaster", "f_6.m6", { 1, 0, 0 } } });
	struct Case {
		const char *		filter;
		int					column;
		Qt::SortOrder		order;
		std::vector<int>	ids;
	};
	// For "Lime plaster", material 5 counts as the exact name although it has two blanks. Material
	// 4 begins with the text, 3 and 6 contain it, and 2 has the words in another order. Material 1
	// lacks "plaster" and is gone. The sort order acts inside a rank only: descending IDs swap 3
	// and 6 but leave 5, 4 and 2 in place, and by name "Fine" comes before "Old".
	const Case cases[] = {
		{ "Lime plaster", Col::Col_ID, Qt::AscendingOrder, { 5, 4, 3, 6, 2 } },
		{ "Lime plaster", Col::Col_ID, Qt::DescendingOrder, { 5, 4, 6, 3, 2 } },
		{ "lime PLASTER", Col::Col_Name, Qt::AscendingOrder, { 5, 4, 6, 3, 2 } },
		// no ranking without a filter
		{ "", Col::Col_ID, Qt::DescendingOrder, { 6, 5, 4, 3, 2, 1 } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.filter) + (c.order == Qt::AscendingOrder ? " ascending" : " descending"));
		m_proxy->setNameFilter(c.filter);
		m_proxy->sort(c.column, c.order);
		EXPECT_EQ(visibleIds(), c.ids);
	}
}


TEST_F(KorMaterialDBModelsTest, SimilaritySearchFiltersColoursAndSortsBuiltInRows) {
	setBuiltIn({ { 1, "A", "a_1.m6", { 1, 0, 0 }, 0, 1800 },
				 { 2, "B", "b_2.m6", { 1, 0, 0 }, 0, 1900 },
				 { 3, "C", "c_3.m6", { 1, 0, 0 }, 0, 2500 } });
	setUser({ { 20001, "U", "u_20001.m6", { 1, 0, 0 }, 0, 1850 } });
	// Seven reference values, with -1 for one that is no criterion. Here the density alone is
	// compared.
	const References reference = { 1800, -1, -1, -1, -1, -1, -1 };
	// The model and the proxy are set separately and need the same reference and tolerance,
	// otherwise the colours would not match the rows that are filtered and sorted.
	m_model->setSimilarity(reference, 0.1);
	m_proxy->setSimilarity(reference, 0.1);
	// Plain sorting by name would give 1, 2, 20001. The search overrides it: B is off by 5 to 6 %,
	// U by about 3 % and A not at all.
	m_proxy->sort(Col::Col_Name, Qt::AscendingOrder);
	// C deviates by 28 % and is filtered; the others sort by falling deviation, whatever the column
	EXPECT_EQ(visibleIds(), std::vector<int>({ 2, 20001, 1 }));

	// the most similar rows are the most saturated; user rows keep their own colours
	const QColor exact = m_proxy->index(2, Col::Col_Name).data(Qt::BackgroundRole).value<QBrush>().color();
	// Row 0 is B, the least similar row left, so its colour must be lighter than that of A in row
	// 2, which matches exactly and gets the full colour.
	const QColor off = m_proxy->index(0, Col::Col_Name).data(Qt::BackgroundRole).value<QBrush>().color();
	EXPECT_EQ(exact, QColor("palegreen"));
	EXPECT_GT(off.lightness(), exact.lightness());
	EXPECT_EQ(m_proxy->index(1, Col::Col_Name).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#ffe49d"));

	// no reference value switches everything off again
	const References none = { -1, -1, -1, -1, -1, -1, -1 };
	// Without a reference value the huge tolerance has nothing to act on: C returns, the chosen
	// column sorts again and the built-in rows lose their background.
	m_model->setSimilarity(none, 1e25);
	m_proxy->setSimilarity(none, 1e25);
	m_proxy->sort(Col::Col_ID, Qt::AscendingOrder);
	EXPECT_EQ(visibleIds(), std::vector<int>({ 1, 2, 3, 20001 }));
	EXPECT_FALSE(cell(0, Col::Col_Name, Qt::BackgroundRole).isValid());
}


TEST_F(KorMaterialDBModelsTest, UserRowsAlternateTheirColours) {
	setBuiltIn({ { 1, "A", "a_1.m6", { 1, 0, 0 } } });
	setUser({ { 20001, "U1", "u_20001.m6", { 1, 0, 0 } },
			  { 20002, "U2", "u_20002.m6", { 1, 0, 0 } } });
	// Row numbers here are those of the proxy. Built-in rows have no colour of their own; user
	// rows take one colour on odd rows and another on even rows.
	EXPECT_FALSE(m_proxy->index(0, 0).data(Qt::BackgroundRole).isValid());
	EXPECT_EQ(m_proxy->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#ffe49d"));
	EXPECT_EQ(m_proxy->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#fff4b8"));
	// the colour follows the row on screen, not the material
	m_proxy->setNameFilter("U2");
	// The filter moves U2 from row 2 to row 0. Both are even, so the expected colour is the same
	// as before.
	EXPECT_EQ(m_proxy->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#fff4b8"));
}


TEST_F(KorMaterialDBModelsTest, ParametrizationIconsShowOneBarPerProcess) {
	setBuiltIn({ { 1, "A", "a_1.m6", { 1, 0, 0 }, 0, 1800, 0.5 } });
	// The raw value is a set of bits, one per process. The test takes the bits from the model and
	// checks that the icon agrees with them, whichever are set.
	const int flags = cell(0, Col::Col_Parametrization, Qt::UserRole).toInt();
	const QImage icon = cell(0, Col::Col_Parametrization, Qt::DecorationRole).value<QPixmap>().toImage();
	ASSERT_EQ(icon.size(), QSize(36, 20));
	// The left edge and colour of the bar for each bit. The bars stand 6 pixels apart in the order
	// 1, 4, 2, 8, which is not the order of the bit values.
	const struct { int flag; int x; const char * color; } bars[] = {
		{ 1, 0, "#e00000" }, { 4, 6, "#0000d5" }, { 2, 12, "#5e8deb" }, { 8, 18, "#aecccc" } };
	for (const auto & bar : bars) {
		// Looks at the middle of the 6-pixel slot in the bottom row, 19 of 0 to 19, where a bar is
		// expected to stand. For the second slot this is x = 9.
		const QColor pixel = icon.pixelColor(bar.x + 3, 19);
		if (flags & bar.flag)
			EXPECT_EQ(pixel, QColor(bar.color)) << bar.flag;
		else
			EXPECT_EQ(pixel.alpha(), 0) << bar.flag;
	}
	// The four slots end at x = 24, so the rest of the 36 pixels must stay transparent.
	EXPECT_EQ(icon.pixelColor(30, 10).alpha(), 0);
	EXPECT_FALSE(cell(0, Col::Col_Name, Qt::DecorationRole).isValid());
}


TEST_F(KorMaterialDBModelsTest, MaterialsOfTheOpenProjectAreBold) {
	// the example references ${Material Database}/Masonry_2002.m6 among others
	const std::filesystem::path project = std::filesystem::path(m_dir.path("p")) / "Wall1D.k6p";
	// copy_file() does not create missing directories, so the target directory has to be there
	// first.
	std::filesystem::create_directories(project.parent_path());
	std::filesystem::copy_file(std::filesystem::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", project);
	// The handler lives to the end of the test, so the project stays open while the rows are
	// filled and read.
	KorProjectHandler handler;
	handler.loadProject(nullptr, QString::fromStdString(project.string()), true);
	ASSERT_TRUE(handler.isValid());

	// The lists are filled after loading, so that the update() in these calls finds the open
	// project and can mark its materials.
	setBuiltIn({ { 1, "A", "a_1.m6", { 1, 0, 0 } },
				 { 2002, "Masonry", "Masonry_2002.m6", { 1, 0, 0 } } });
	// the same file name in the user database is not what the project means
	setUser({ { 2002, "Masonry copy", "Masonry_2002.m6", { 1, 0, 0 } } });
	EXPECT_FALSE(cell(0, Col::Col_Name, Qt::FontRole).isValid());
	EXPECT_TRUE(cell(1, Col::Col_Name, Qt::FontRole).value<QFont>().bold());
	// The user copy has the same ID and the same file name. It stays plain because its path begins
	// with the placeholder of the other database.
	EXPECT_FALSE(cell(2, Col::Col_Name, Qt::FontRole).isValid());
}
