/*
 * Checks the wizard page that collects the materials of a new project in a table with the columns
 * colour, name and status. setFromSeed() makes one row per source material, which can be replaced
 * but not removed; materialAdded() appends picks, which can be removed. Seed rows must be usable
 * for the page to be complete, other rows are not checked. A double click on the colour opens the
 * colour dialog, one on another column the material database, and the tests answer both dialogs
 * through hooks. Results are read from the table, isComplete(), materialNameMap() and
 * storeMaterials().
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWizard>

#include "KorMaterialDBWidget.h"
#include "KorNewProjectWPMaterials.h"
#include "WizardTestFixtures.h"

namespace {

// Expected backgrounds of the status column on seed rows. The comparison is exact, so they must
// equal the colours the page sets.
const QColor UNUSABLE(255, 230, 230);
const QColor USABLE(230, 255, 230);

class MaterialsPageTest : public ::testing::Test {
protected:
	MaterialsPageTest() {
		// The wizard owns the page, which is why m_page is a plain pointer and is not deleted
		// here.
		m_page = new KorNewProjectWPMaterials(&m_wizard);
		m_wizard.addPage(m_page);
		// Three kinds the tests build on: a usable standard material, one that is not hygrothermal
		// and a usable one from the user database.
		m_usable = m_db.addMaterial("Brick", 11, true);
		m_thermalOnly = m_db.addMaterial("Steel", 12, false);
		m_userUsable = m_db.addMaterial("Clay", 13, true, true);
	}

	QTableWidget * table() const { return m_page->findChild<QTableWidget *>("tableWidgetMaterials"); }
	QString status(int row) const { return table()->item(row, 2)->text(); }
	QColor statusColor(int row) const { return table()->item(row, 2)->background().color(); }
	QString name(int row) const { return table()->item(row, 1)->text(); }

	// Uses the name of the proposal as the source name too; id 0 means that the source has no
	// material id.
	static KorWizardSeedMaterial seed(unsigned int id, const KORVINA::MaterialReference & proposal) {
		KorWizardSeedMaterial s;
		s.m_sourceId = id;
		s.m_name = QString::fromStdString(proposal.m_displayName);
		s.m_reference = proposal;
		return s;
	}

	/*! Runs the database dialog by double-clicking the row's name; the dialog "picks" the
		references. Returns the number of dialog runs. */
	int pickInDialog(int row, const std::vector<KORVINA::MaterialReference> & picks) {
		int runs = 0;
		// The hook takes the place of the dialog's modal run, so the picks are emitted while the
		// page is still waiting for the result.
		WizardTest::ExecHook hook([&](QDialog & dialog) {
			++runs;
			KorMaterialDBWidget * db = qobject_cast<KorMaterialDBWidget *>(&dialog);
			EXPECT_NE(db, nullptr);
			if (db != nullptr)
				for (const KORVINA::MaterialReference & ref : picks)
					emit db->materialAddedFromDB(ref);
			return int(QDialog::Accepted);
		});
		// Sends the signal of the table directly; in the same thread the slots run at once, so
		// runs is final when this returns.
		QMetaObject::invokeMethod(table(), "cellDoubleClicked", Q_ARG(int, row), Q_ARG(int, 1));
		return runs;
	}

	WizardTest::ScratchDatabases	m_db;
	WizardTest::AppWithMaterialDB	m_app;
	QWizard							m_wizard;
	KorNewProjectWPMaterials *		m_page = nullptr;
	KORVINA::MaterialReference		m_usable;
	KORVINA::MaterialReference		m_thermalOnly;
	KORVINA::MaterialReference		m_userUsable;
};

} // namespace


TEST_F(MaterialsPageTest, WithoutSeedRowsAreAdditionalOrInvalid) {
	EXPECT_FALSE(m_page->isComplete());
	KORVINA::MaterialReference absolute = m_usable;
	// The material is addressed by an absolute path instead of a database placeholder, which makes
	// the row invalid. It gets its own name because a name already in the list would be turned
	// away.
	absolute.m_displayName = "Brick (absolute path)";
	absolute.m_filename = ZEK::Path(m_db.m_dir.path("materials/Brick_11.m6"));

	m_page->materialAdded(m_usable);
	EXPECT_TRUE(m_page->isComplete());
	m_page->materialAdded(m_thermalOnly);
	m_page->materialAdded(m_userUsable);
	m_page->materialAdded(absolute);
	m_page->materialAdded(m_db.addMaterial("Lime", 14, true));

	const char * expected[] = { "Additional material", "Invalid selection", "Additional material",
								"Invalid selection", "Additional material" };
	ASSERT_EQ(table()->rowCount(), 5);
	for (int r = 0; r < 5; ++r) {
		SCOPED_TRACE(r);
		EXPECT_EQ(status(r), expected[r]);
		EXPECT_NE(statusColor(r), UNUSABLE);
		EXPECT_NE(statusColor(r), USABLE);
	}
	EXPECT_EQ(table()->currentRow(), 4);
	// rows without seed are not checked
	EXPECT_TRUE(m_page->isComplete());

	std::vector<KORVINA::MaterialReference> stored;
	// Rows with an invalid selection are stored as well.
	m_page->storeMaterials(stored);
	ASSERT_EQ(stored.size(), 5u);
	EXPECT_EQ(stored[1].m_displayName, "Steel");
	EXPECT_EQ(stored[3].m_filename.str(), absolute.m_filename.str());
}


TEST_F(MaterialsPageTest, SeedRowStatusTexts) {
	// A reference to a file that no addMaterial() call created.
	KORVINA::MaterialReference unknown;
	unknown.m_displayName = "Foam";
	unknown.m_filename = ZEK::Path("${Material Database}/Foam_99.m6");
	const KORVINA::MaterialReference thermalOnly2 = m_db.addMaterial("Iron", 40, false);

	struct Case {
		const char *				what;
		KorWizardSeedMaterial		seedMaterial;
		const char *				status;
		bool						usable;
	};
	// A usable material gives "Matched by id" if it is the one of the source id and "Replacement
	// selected" otherwise, as for id 99 with Brick. An unusable one gets the reason: no id, an id
	// that is not found, a found id that is not hygrothermal, or, for id 11 with Steel, a good
	// source material whose proposal is unusable.
	const Case cases[] = {
		{ "id 0, unusable", seed(0, unknown), "No source material id", false },
		{ "id 0, usable proposal", seed(0, m_usable), "Replacement selected", true },
		{ "id found, hygrothermal, unchanged", seed(11, m_usable), "Matched by id", true },
		{ "id of the user database", seed(13, m_userUsable), "Matched by id", true },
		{ "id unknown, unusable", seed(99, unknown), "Id not found in material database", false },
		{ "id unknown, usable proposal", seed(99, m_usable), "Replacement selected", true },
		{ "id only non-hygrothermal", seed(40, thermalOnly2), "Id found, but material is not hygrothermal", false },
		{ "id hygrothermal, proposal not", seed(11, m_thermalOnly), "Select hygrothermal material", false },
	};
	std::vector<KorWizardSeedMaterial> seeds;
	for (const Case & c : cases)
		seeds.push_back(c.seedMaterial);
	m_page->setFromSeed(seeds);
	ASSERT_EQ(table()->rowCount(), int(std::size(cases)));
	for (int r = 0; r < table()->rowCount(); ++r) {
		SCOPED_TRACE(cases[r].what);
		EXPECT_EQ(status(r), cases[r].status);
		EXPECT_EQ(statusColor(r), cases[r].usable ? USABLE : UNUSABLE);
	}
	EXPECT_FALSE(m_page->isComplete());
}


TEST_F(MaterialsPageTest, ReplacingAnUnusableSeedRowCompletesThePage) {
	KORVINA::MaterialReference unknown;
	unknown.m_displayName = "Foam";
	unknown.m_filename = ZEK::Path("${Material Database}/Foam_99.m6");
	m_page->setFromSeed({ seed(0, unknown), seed(11, m_usable) });
	EXPECT_EQ(status(0), "No source material id");
	EXPECT_EQ(statusColor(0), UNUSABLE);
	EXPECT_FALSE(m_page->isComplete());

	EXPECT_EQ(pickInDialog(0, { m_userUsable }), 1);
	EXPECT_EQ(name(0), "Clay");
	// Clay is usable, but the seed has the id 0 and nothing to match, so the row counts as
	// replaced.
	EXPECT_EQ(status(0), "Replacement selected");
	EXPECT_EQ(statusColor(0), USABLE);
	EXPECT_TRUE(m_page->isComplete());
	EXPECT_EQ(m_page->materialNameMap().at("Foam"), "Clay");
}


TEST_F(MaterialsPageTest, FirstPickReplacesTheRowFurtherPicksAreAppended) {
	m_page->setFromSeed({ seed(11, m_usable), seed(13, m_userUsable), seed(12, m_thermalOnly) });
	const KORVINA::MaterialReference a = m_db.addMaterial("A", 21, true);
	const KORVINA::MaterialReference b = m_db.addMaterial("B", 22, true);
	const KORVINA::MaterialReference c = m_db.addMaterial("C", 23, true);

	// A takes the place of Steel in row 2, B and C go to the end: 3 + 2 = 5 rows.
	EXPECT_EQ(pickInDialog(2, { a, b, c }), 1);
	ASSERT_EQ(table()->rowCount(), 5);
	EXPECT_EQ(name(0), "Brick");
	EXPECT_EQ(name(1), "Clay");
	EXPECT_EQ(name(2), "A");
	EXPECT_EQ(name(3), "B");
	EXPECT_EQ(name(4), "C");
	EXPECT_EQ(status(2), "Replacement selected");
	EXPECT_EQ(status(3), "Additional material");
	EXPECT_EQ(m_page->materialReferences().size(), 5u);

	// a later pick in a run opened without a row is appended
	table()->setCurrentCell(-1, -1);
	int runs = 0;
	{
		// The dialog is opened by the button here, so pickInDialog(), which double-clicks a row,
		// does not fit.
		WizardTest::ExecHook hook([&](QDialog & dialog) {
			++runs;
			emit static_cast<KorMaterialDBWidget &>(dialog).materialAddedFromDB(m_db.addMaterial("D", 24, true));
			return int(QDialog::Accepted);
		});
		QTest::mouseClick(m_page->findChild<QPushButton *>("pushButtonOpenMaterialDB"), Qt::LeftButton);
	}
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(table()->rowCount(), 6);
	EXPECT_EQ(name(2), "A");
}


TEST_F(MaterialsPageTest, NameMapTakesTheLastRowOfAProposedName) {
	KORVINA::MaterialReference proposal;
	proposal.m_displayName = "Plaster";
	proposal.m_filename = ZEK::Path("${Material Database}/Plaster.m6");
	m_page->setFromSeed({ seed(0, proposal), seed(0, proposal) });
	const KORVINA::MaterialReference a = m_db.addMaterial("A", 21, true);
	const KORVINA::MaterialReference b = m_db.addMaterial("B", 22, true);
	pickInDialog(0, { a });
	pickInDialog(1, { b });
	const std::map<std::string, std::string> nameMap = m_page->materialNameMap();
	ASSERT_EQ(nameMap.size(), 1u);
	// Both rows share the key Plaster, so row 1 with B overwrites the entry of row 0 with A.
	EXPECT_EQ(nameMap.at("Plaster"), "B");
}


TEST_F(MaterialsPageTest, ColourDoubleClickStoresTheChosenColour) {
	m_page->materialAdded(m_usable);
	QColor offered;
	QColor answer(10, 20, 30);
	// The hook holds offered and answer by reference, so changing answer later changes what the
	// dialog returns.
	Panelo::Dialogs::hooks().getColor = [&](const QColor & initial, QWidget *, const QString & title, QColorDialog::ColorDialogOptions) {
		offered = initial;
		EXPECT_EQ(title, "Select material color");
		return answer;
	};
	QMetaObject::invokeMethod(table(), "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 0));
	EXPECT_EQ(offered, QColor::fromRgba(m_usable.m_color.toARGB()));
	EXPECT_EQ(m_page->materialReferences()[0].m_color.toARGB(), QColor(10, 20, 30).rgba());
	EXPECT_EQ(table()->item(0, 0)->background().color(), answer);

	// cancelled: nothing changes
	answer = QColor();
	QMetaObject::invokeMethod(table(), "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 0));
	// An invalid QColor is how the dialog reports cancel; the colour chosen before stays.
	EXPECT_EQ(m_page->materialReferences()[0].m_color.toARGB(), QColor(10, 20, 30).rgba());
	// outside the rows: no dialog
	QMetaObject::invokeMethod(table(), "cellDoubleClicked", Q_ARG(int, 3), Q_ARG(int, 0));
	// The hook refers to locals of this test and must not outlive them.
	Panelo::Dialogs::restoreDefaults();
}


TEST_F(MaterialsPageTest, DialogSearchesForTheSeedMaterialOfTheRow) {
	KorWizardSeedMaterial withValues = seed(0, m_thermalOnly);
	// Differs from the proposal's name Steel, to show that the search uses the name of the source
	// material.
	withValues.m_name = "Old brick";
	withValues.m_rho = 1800;
	withValues.m_w_80 = 25;	// kg/m3
	m_page->setFromSeed({ withValues });

	struct Seen {
		QString	name;
		bool	similar = false;
		QString	theta80;
	} seen;
	// Reads the filters while the dialog is up and then rejects it, so the row stays as it is. The
	// second opening overwrites the values in seen.
	WizardTest::ExecHook hook([&](QDialog & dialog) {
		seen.name = dialog.findChild<QLineEdit *>("lineEditName")->text();
		seen.similar = dialog.findChild<QCheckBox *>("checkBoxSearchSimilar")->isChecked();
		seen.theta80 = dialog.findChild<QLineEdit *>("lineEditTheta80")->text();
		return int(QDialog::Rejected);
	});
	QMetaObject::invokeMethod(table(), "cellDoubleClicked", Q_ARG(int, 0), Q_ARG(int, 2));
	EXPECT_EQ(seen.name, "Old brick");
	EXPECT_TRUE(seen.similar);
	EXPECT_EQ(seen.theta80, "25");

	// without a seed row the filters are reset
	table()->setCurrentCell(-1, -1);
	QTest::mouseClick(m_page->findChild<QPushButton *>("pushButtonOpenMaterialDB"), Qt::LeftButton);
	EXPECT_EQ(seen.name, "");
	EXPECT_FALSE(seen.similar);
	EXPECT_EQ(table()->rowCount(), 1);
}


TEST_F(MaterialsPageTest, AMaterialInTheListIsNotAddedAgain) {
	QLabel * statusLine = m_page->findChild<QLabel *>("labelStatus");
	ASSERT_NE(statusLine, nullptr);
	m_page->materialAdded(m_usable);
	m_page->materialAdded(m_userUsable);
	EXPECT_TRUE(statusLine->text().isEmpty());

	// the same database material, and another file under a name already in the list
	KORVINA::MaterialReference sameName = m_thermalOnly;
	// Another file, that of Steel, under the name Brick: an equal name alone is enough to be
	// turned away.
	sameName.m_displayName = "Brick";
	for (const KORVINA::MaterialReference & again : { m_usable, sameName }) {
		statusLine->clear();
		m_page->materialAdded(again);
		ASSERT_EQ(table()->rowCount(), 2);
		EXPECT_EQ(statusLine->text(), "Material 'Brick' is already in the list and was not added again.");
		// In the first round this moves the selection from Clay, added last, to the row that
		// already holds Brick.
		EXPECT_EQ(table()->currentRow(), 0);
	}
	m_page->materialAdded(m_thermalOnly);
	EXPECT_EQ(table()->rowCount(), 3);
	EXPECT_TRUE(statusLine->text().isEmpty());

	std::vector<KORVINA::MaterialReference> stored;
	m_page->storeMaterials(stored);
	ASSERT_EQ(stored.size(), 3u);
	EXPECT_EQ(stored[0].m_displayName, "Brick");
	EXPECT_EQ(stored[2].m_displayName, "Steel");
}


TEST_F(MaterialsPageTest, APickedMaterialCanBeRemoved) {
	QPushButton * remove = m_page->findChild<QPushButton *>("pushButtonRemoveMaterial");
	ASSERT_NE(remove, nullptr);
	EXPECT_EQ(remove->text(), "Remove material");
	EXPECT_FALSE(remove->isEnabled());

	// a seed row stands for a source material: it can be replaced, not removed
	m_page->setFromSeed({ seed(11, m_usable) });
	m_page->materialAdded(m_userUsable);
	m_page->materialAdded(m_thermalOnly);
	ASSERT_EQ(table()->rowCount(), 3);
	table()->setCurrentCell(0, 1);
	EXPECT_FALSE(remove->isEnabled());
	// The method refuses a seed row by itself and does not rely on the disabled button.
	m_page->removeMaterial(0);
	EXPECT_EQ(table()->rowCount(), 3);

	table()->setCurrentCell(1, 1);
	ASSERT_TRUE(remove->isEnabled());
	QTest::mouseClick(remove, Qt::LeftButton);
	ASSERT_EQ(table()->rowCount(), 2);
	EXPECT_EQ(name(0), "Brick");
	EXPECT_EQ(name(1), "Steel");
	// The selection stays on row 1, where Steel has moved up.
	EXPECT_EQ(table()->currentRow(), 1);
	EXPECT_EQ(m_page->findChild<QLabel *>("labelStatus")->text(), "Material 'Clay' was removed.");
	EXPECT_TRUE(m_page->isComplete());

	// a removed material can be picked again
	m_page->materialAdded(m_userUsable);
	EXPECT_EQ(table()->rowCount(), 3);
	// The new Clay in row 2 is current, so the first click removes it and the second removes
	// Steel. The seed row is left, and on it the button is disabled.
	QTest::mouseClick(remove, Qt::LeftButton);
	QTest::mouseClick(remove, Qt::LeftButton);
	EXPECT_EQ(table()->rowCount(), 1);
	EXPECT_FALSE(remove->isEnabled());
	std::vector<KORVINA::MaterialReference> stored;
	m_page->storeMaterials(stored);
	ASSERT_EQ(stored.size(), 1u);
	EXPECT_EQ(stored[0].m_displayName, "Brick");
}


TEST_F(MaterialsPageTest, SeedRowsReplacedByOneMaterialAreStoredOnce) {
	KORVINA::MaterialReference unknown;
	unknown.m_displayName = "Foam";
	unknown.m_filename = ZEK::Path("${Material Database}/Foam_99.m6");
	m_page->setFromSeed({ seed(11, m_usable), seed(0, unknown) });
	// A seed row may be given a material that another row already has, unlike a pick that goes
	// through materialAdded().
	pickInDialog(1, { m_usable });
	EXPECT_EQ(name(1), "Brick");
	EXPECT_TRUE(m_page->isComplete());
	EXPECT_EQ(m_page->materialNameMap().at("Foam"), "Brick");
	std::vector<KORVINA::MaterialReference> stored;
	m_page->storeMaterials(stored);
	// Both rows point to Brick, but the project needs it once; the name map still leads Foam to
	// it.
	ASSERT_EQ(stored.size(), 1u);
	EXPECT_EQ(stored[0].m_displayName, "Brick");
}
