/*
 * Runs the VOC options dialog with no user present and checks what it shows and what it stores.
 * The fixture opens a project and fills the settings, then its edit() puts a callback in place of
 * the dialog's modal loop. Each callback reads or changes the widgets while the dialog is up and
 * returns the result code. Checks after edit() look at the settings, so they see what accepting or
 * rejecting wrote back. Helpers work the mapping table through its delegate, as a real cell edit
 * would.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>

#include <KORVINA/ModelSettingsVOC.h>
#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorBoldFaceItemDelegate.h"
#include "KorVOCMaterialMappingDelegate.h"
#include "KorVOCModelOptionsDialog.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorVOCModelOptionsDialog.h"

namespace {

// These strings serve twice: as keys of the stored material mapping and as the text of column 0 in
// the mapping table. Both must match exactly, including the number in brackets.
const char * const RENDER = "Render [2001]";
const char * const MASONRY = "Masonry [2002]";
const char * const INSULATION = "Insulation [2003]";
// Shown for a material that has no key in the stored mapping. It is never stored itself: choosing
// it removes the key.
const QString VOC_TIGHT("VOC-tight (no VOC transport and storage)");

/*! Texts of one row of the mapping table of the material. */
QStringList mappingRow(const QTableWidget * table, const QString & material) {
	for (int row = 0; row < table->rowCount(); ++row) {
		if (table->item(row, 0)->text() != material)
			continue;
		QStringList texts;
		for (int column = 1; column < 4; ++column)
			texts << table->item(row, column)->text();
		return texts;
	}
	// An unknown material gives an empty list, so a comparison with three expected texts fails
	// instead of crashing.
	return QStringList();
}

/*! Chooses the entry in the mapping cell of the material as the user does, through the delegate's editor. */
void chooseMapping(QTableWidget * table, const QString & material, const QString & entry) {
	for (int row = 0; row < table->rowCount(); ++row) {
		if (table->item(row, 0)->text() != material)
			continue;
		const QModelIndex index = table->model()->index(row, 1);
		QAbstractItemDelegate * delegate = table->itemDelegate();
		// The viewport is the editor's parent, but the unique_ptr deletes the editor first, which
		// also takes it off the parent's child list. So it is deleted once only.
		std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
		delegate->setEditorData(editor.get(), index);
		QComboBox * combo = qobject_cast<QComboBox *>(editor.get());
		// A failed ASSERT leaves only this helper. The calling test goes on to its next check.
		ASSERT_NE(combo, nullptr);
		// findText() returns -1 for an entry that is not offered. Without the check below, setting
		// that index would clear the combo box and an empty choice would be committed.
		const int item = combo->findText(entry);
		ASSERT_GE(item, 0) << entry.toStdString();
		combo->setCurrentIndex(item);
		// Only this call passes the choice to the model. The tests read the coefficient columns
		// straight afterwards, so the dialog has to update them during the call.
		delegate->setModelData(editor.get(), table->model(), index);
		return;
	}
	ADD_FAILURE() << "no row for " << material.toStdString();
}

/*! Whether the table's delegate paints the cell in bold: its drawing differs from that of a
	plain delegate. */
bool paintedBold(QTableWidget * table, int row, int column) {
	// Both delegates get this same option and index, so a difference between the images can only
	// come from the delegate.
	QStyleOptionViewItem option;
	option.rect = QRect(0, 0, 200, 24);
	option.font = table->font();
	option.state = QStyle::State_Enabled;
	option.palette = table->palette();
	const QModelIndex index = table->model()->index(row, column);
	auto draw = [&](const QAbstractItemDelegate & delegate) {
		QImage image(200, 24, QImage::Format_ARGB32);
		// A new QImage holds uninitialised pixels. Without the fill, two equal drawings could
		// compare as different.
		image.fill(Qt::white);
		QPainter painter(&image);
		delegate.paint(&painter, option, index);
		return image;
	};
	const QItemDelegate plain;
	return draw(*table->itemDelegate()) != draw(plain);
}

/*! Wall1D open with its three materials and the VOC dialog. */
class VOCDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_objects.openWall1D(m_dir.path("project"));
		m_settings.m_vocDatabase = ZEK::Path(std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/pollutants.vdb");
		m_settings.m_vocID = "toluene";
		// Insulation is left without a mapping on purpose, so that one row starts as VOC-tight.
		m_settings.m_materialMapping[RENDER] = "Air";
		m_settings.m_materialMapping[MASONRY] = "Wood";
	}
	int edit(const std::function<void(Ui::KorVOCModelOptionsDialog *)> & inside, int result = QDialog::Accepted) {
		// The lambda refers to this call's parameters and is valid only until edit() returns.
		// Install a new hook before any dialog is executed again.
		Panelo::Dialogs::hooks().exec = [&](QDialog &) {
			inside(m_dialog.ui());
			return result;
		};
		return m_dialog.edit(m_settings);
	}

	// Members are destroyed in reverse order, so the dialog goes first and the scratch directory
	// last.
	KorvinaTest::ScratchDir				m_dir;
	SimulationTest::EditorObjects		m_objects;
	SimulationTest::TestAppInterface	m_app;
	KORVINA::ModelSettingsVOC			m_settings;
	KorVOCModelOptionsDialog			m_dialog{ nullptr };
};


TEST_F(VOCDialogTest, SpeciesAndMappingOfTheStoredVOC) {
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		EXPECT_EQ(ui->labelInfo->text(), QString("Database contains 3 VOCs and 3 materials."));
		QTableWidget * species = ui->tableWidgetVOCSpecies;
		ASSERT_EQ(species->rowCount(), 3);
		ASSERT_NE(species->currentItem(), nullptr);
		EXPECT_EQ(species->item(species->currentRow(), 0)->text(), QString("toluene"));
		EXPECT_EQ(species->item(species->currentRow(), 2)->text(), QString("C7H8"));
		EXPECT_EQ(species->item(species->currentRow(), 3)->text(), QString("0.0921"));
		EXPECT_EQ(species->item(species->currentRow(), 5)->text(), QString("90.2"));

		const QTableWidget * mapping = ui->tableWidgetMaterialMapping;
		ASSERT_EQ(mapping->rowCount(), 3);
		EXPECT_EQ(mappingRow(mapping, RENDER), QStringList({ "Air", "---", "8.5e-06" }));
		EXPECT_EQ(mappingRow(mapping, MASONRY), QStringList({ "Wood", "???", "???" }));
		EXPECT_EQ(mappingRow(mapping, INSULATION), QStringList({ VOC_TIGHT, "---", "---" }));
		// The info label keeps the default text colour, even though Masonry has no coefficients.
		EXPECT_EQ(ui->labelMatMappingInfo->palette().color(QPalette::WindowText), QPalette().color(QPalette::WindowText));
	});
	EXPECT_EQ(m_settings.m_vocID, "toluene");
	EXPECT_EQ(m_settings.m_materialMapping, (std::map<std::string, std::string>{ { RENDER, "Air" }, { MASONRY, "Wood" } }));
}


TEST_F(VOCDialogTest, ChoosingAMappingUpdatesTheCoefficients) {
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		QTableWidget * mapping = ui->tableWidgetMaterialMapping;
		chooseMapping(mapping, INSULATION, "Gypsum Board");
		EXPECT_EQ(mappingRow(mapping, INSULATION), QStringList({ "Gypsum Board", "20", "1e-07" }));
		chooseMapping(mapping, INSULATION, "Concrete");		// without diffusion coefficient
		EXPECT_EQ(mappingRow(mapping, INSULATION), QStringList({ "Concrete", "0.99", "???" }));
		chooseMapping(mapping, RENDER, VOC_TIGHT);
		EXPECT_EQ(mappingRow(mapping, RENDER), QStringList({ VOC_TIGHT, "---", "---" }));
		chooseMapping(mapping, MASONRY, "Air");
		EXPECT_EQ(mappingRow(mapping, MASONRY), QStringList({ "Air", "---", "8.5e-06" }));
	});
	// Render was set to VOC-tight, so its key is gone. Insulation was chosen twice and keeps only
	// the last choice, Concrete.
	EXPECT_EQ(m_settings.m_materialMapping,
		(std::map<std::string, std::string>{ { MASONRY, "Air" }, { INSULATION, "Concrete" } }));
}


TEST_F(VOCDialogTest, SortedTableStillSelectsTheRowsVOC) {
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		QTableWidget * species = ui->tableWidgetVOCSpecies;
		// After sorting, a row number says nothing about database order. The dialog has to find
		// the VOC from the row's own content.
		species->sortByColumn(0, Qt::DescendingOrder);	// toluene, hexanal, acetone
		ASSERT_EQ(species->item(1, 0)->text(), QString("hexanal"));
		// Selecting by a column other than the name must work as well.
		species->setCurrentCell(1, 3);
		EXPECT_EQ(mappingRow(ui->tableWidgetMaterialMapping, MASONRY), QStringList({ "Wood", "120", "3e-08" }));
		EXPECT_EQ(mappingRow(ui->tableWidgetMaterialMapping, RENDER), QStringList({ "Air", "---", "7e-06" }));
		// the selected VOC's row is bold in every column, the others are not
		for (int column = 0; column < 6; ++column)
			EXPECT_TRUE(paintedBold(species, 1, column)) << column;
		// Row 0 is now toluene, the VOC stored at the start, so this also shows that the bold face
		// moved with the selection.
		EXPECT_FALSE(paintedBold(species, 0, 0));
	});
	EXPECT_EQ(m_settings.m_vocID, "hexanal");
}


TEST_F(VOCDialogTest, StoredVOCMissingFromTheDatabaseIsKept) {
	m_settings.m_vocID = "benzene";
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		EXPECT_EQ(ui->tableWidgetVOCSpecies->currentItem(), nullptr);
		EXPECT_EQ(ui->tableWidgetMaterialMapping->rowCount(), 0);
		EXPECT_EQ(ui->labelMatMappingInfo->text(),
			QString("Please select a VOC in the species table to update the mapping table!"));
		EXPECT_FALSE(paintedBold(ui->tableWidgetVOCSpecies, 0, 0));
	});
	EXPECT_EQ(m_settings.m_vocID, "benzene");
	// nothing was shown, so nothing changed: the stored mapping stays
	EXPECT_EQ(m_settings.m_materialMapping, (std::map<std::string, std::string>{ { RENDER, "Air" }, { MASONRY, "Wood" } }));
}


TEST_F(VOCDialogTest, OKWithoutReadableDatabaseKeepsTheStoredMapping) {
	// "Gone [9]" belongs to no project material and so has no table row. Accepting must not drop
	// it, even when the database reads well.
	const std::map<std::string, std::string> stored{ { RENDER, "Air" }, { MASONRY, "Wood" }, { "Gone [9]", "Concrete" } };
	const struct {
		const char *	m_name;
		std::string		m_database;
		const char *	m_vocId;
	} cases[] = {
		{ "missing database", m_dir.path("nowhere/pollutants.vdb"), "toluene" },
		{ "broken database", m_dir.write("broken.vdb", "TABLE VOC_DATA\nENTITY x\n"), "toluene" },
		{ "stored VOC missing from the database", std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/pollutants.vdb", "benzene" },
		{ "readable database, a material not in the project", std::string(KORVINA_EDITOR_TEST_DATA_DIR) + "/pollutants.vdb", "toluene" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		// The settings are filled again for each case because edit() may write to them, and a new
		// dialog keeps one case's state out of the next.
		m_settings.m_vocDatabase = ZEK::Path(c.m_database);
		m_settings.m_vocID = c.m_vocId;
		m_settings.m_materialMapping = stored;
		KorVOCModelOptionsDialog dialog(nullptr);
		Panelo::Dialogs::hooks().exec = [](QDialog &) { return QDialog::Accepted; };
		EXPECT_EQ(QDialog::Accepted, dialog.edit(m_settings));
		EXPECT_EQ(stored, m_settings.m_materialMapping);
		EXPECT_EQ(c.m_vocId, m_settings.m_vocID);
	}
}


TEST_F(VOCDialogTest, BrokenDatabaseIsReportedAsPlainText) {
	// The entity name contains markup. With the plain text format, any tags quoted in the message
	// appear as typed and are not rendered.
	m_settings.m_vocDatabase = ZEK::Path(m_dir.write("broken.vdb", "TABLE VOC_DATA\nENTITY <b>x</b>\n"));
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		EXPECT_TRUE(ui->labelInfo->text().startsWith("Error reading data base. Original error message:\n"))
			<< ui->labelInfo->text().toStdString();
		EXPECT_EQ(ui->labelInfo->textFormat(), Qt::PlainText);
		EXPECT_EQ(ui->tableWidgetVOCSpecies->rowCount(), 0);
	}, QDialog::Rejected);
	EXPECT_EQ(m_settings.m_vocID, "toluene");
}

} // namespace


/*! Every mapping cell opened and left without a new choice, as a click into it and away does: the
	stored mapping stays, also where the database does not offer the stored material for the VOC
	(Masonry's "Wood" for toluene) and for the VOC-tight and "Air" rows. */
TEST_F(VOCDialogTest, MappingCellsLeftWithoutAChoiceStoreNothing) {
	edit([&](Ui::KorVOCModelOptionsDialog * ui) {
		QTableWidget * table = ui->tableWidgetMaterialMapping;
		ASSERT_EQ(table->rowCount(), 3);
		for (int row = 0; row < table->rowCount(); ++row) {
			const QModelIndex index = table->model()->index(row, 1);
			const QString shown = index.data().toString();
			QAbstractItemDelegate * delegate = table->itemDelegate();
			std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
			delegate->setEditorData(editor.get(), index);
			const QComboBox * combo = qobject_cast<QComboBox *>(editor.get());
			ASSERT_NE(combo, nullptr);
			// setModelData() commits whatever the combo box holds. If the editor opened on another
			// entry, merely leaving the cell would change the mapping.
			EXPECT_EQ(combo->currentText(), shown) << "the editor opens on the stored choice";
			delegate->setModelData(editor.get(), table->model(), index);
			EXPECT_EQ(table->model()->index(row, 1).data().toString(), shown);
		}
	});
	// Insulation's row was committed as VOC-tight, and that must not add a key for it.
	EXPECT_EQ(m_settings.m_materialMapping, (std::map<std::string, std::string>{ { RENDER, "Air" }, { MASONRY, "Wood" } }));
}
