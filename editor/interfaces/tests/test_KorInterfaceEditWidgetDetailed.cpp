#include <gtest/gtest.h>

#include <filesystem>

#include <QDialog>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextList>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>

#include "EditorTestPaths.h"
#include "KorInterfaceEditWidgetDetailed.h"
#include "test_KorInterfaceEditWidgetBaseFixture.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

/*! The example wall: interfaces "Outside" (BC "OutsideHeat") and "Inside" (BC "InsideHeat"),
	plus an unused condition "Spare" (a copy of "InsideHeat"). */
class KorInterfaceEditWidgetDetailedTest : public InterfaceEditorFixture {
protected:
	void SetUp() override {
		const std::filesystem::path file = std::filesystem::path(m_dir.str()) / "Wall1D.k6p";
		std::filesystem::copy_file(std::filesystem::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler->loadProject(nullptr, QString::fromStdString(file.string()), true);
		ASSERT_TRUE(m_handler->isValid());
		ASSERT_EQ(bcs().size(), 2u);
		KORVINA::BoundaryCond spare = bcs()[1];
		spare.m_name = "Spare";
		bcs().push_back(spare);
	}

	std::vector<KORVINA::BoundaryCond> & bcs() { return project().m_conditions.m_boundaryConditions; }
	std::vector<Interface> & interfaces() { return project().m_conditions.m_interfaces; }
	Interface projectInterface(const std::string & name) {
		for (const Interface & i : interfaces())
			if (i.m_name == name)
				return i;
		ADD_FAILURE() << "no interface " << name;
		return Interface();
	}

	QTableWidget * table() { return child<QTableWidget>(m_page, "tableWidgetBoundaryConditions"); }
	QTableWidgetItem * nameItem(int row) { return table()->item(row, 0); }
	QPushButton * editButton() { return child<QPushButton>(m_page, "pushButtonEditBC"); }
	QTextBrowser * browser() { return child<QTextBrowser>(m_page, "textBrowser"); }

	/*! The BC references the page stores into a fresh interface. */
	std::vector<std::string> stored() {
		Interface iface;
		m_page.storeInterface(iface);
		return iface.m_bcReferences;
	}

	/*! The texts of the bullet list in the text browser. */
	QStringList bullets() {
		QStringList items;
		for (QTextBlock b = browser()->document()->begin(); b.isValid(); b = b.next())
			if (b.textList() != nullptr)
				items << b.text();
		return items;
	}

	/*! The next boundary-condition editor gets the new name and is accepted (or cancelled). */
	void answerEditor(const QString & newName, bool accept = true) {
		Panelo::Dialogs::hooks().exec = [newName, accept](QDialog & d) {
			d.setResult(QDialog::Rejected);
			if (accept) {
				d.findChild<QLineEdit *>("lineEditName")->setText(newName);
				d.accept();
			}
			return d.result();
		};
	}

	KorInterfaceEditWidgetDetailed	m_page;
};

using KorInterfaceEditWidgetDetailedEmptyProjectTest = InterfaceEditorFixture;

} // namespace


TEST_F(KorInterfaceEditWidgetDetailedEmptyProjectTest, NoBoundaryConditions) {
	KorInterfaceEditWidgetDetailed page;
	Interface iface = newInterface(Interface::IT_Detailed);
	iface.m_bcReferences = { "Missing" };
	page.populateUi(iface);

	EXPECT_EQ(child<QTableWidget>(page, "tableWidgetBoundaryConditions")->rowCount(), 0);
	EXPECT_FALSE(child<QPushButton>(page, "pushButtonEditBC")->isEnabled());
	EXPECT_TRUE(page.checkInput());
	Interface target;
	page.storeInterface(target);
	EXPECT_TRUE(target.m_bcReferences.empty());
}


TEST_F(KorInterfaceEditWidgetDetailedTest, RowsChecksAndUsers) {
	Interface roof = newInterface(Interface::IT_Detailed);
	roof.m_name = "Roof & <Attic>";
	roof.m_bcReferences = { "OutsideHeat" };
	interfaces().push_back(roof);

	const Interface edited = projectInterface("Outside");
	m_page.populateUi(edited);

	ASSERT_EQ(table()->rowCount(), 3);
	struct Row { const char * name; Qt::CheckState state; bool greyItalic; QString usedBy; };
	const Row rows[] = {
		{ "OutsideHeat", Qt::Checked, false, "Outside\nRoof & <Attic>\n" },
		{ "InsideHeat", Qt::Unchecked, false, "Inside\n" },
		{ "Spare", Qt::Unchecked, true, "" },
	};
	for (int r = 0; r < 3; ++r) {
		SCOPED_TRACE(r);
		EXPECT_EQ(nameItem(r)->text(), rows[r].name);
		EXPECT_EQ(nameItem(r)->checkState(), rows[r].state);
		EXPECT_EQ(nameItem(r)->font().italic(), rows[r].greyItalic);
		EXPECT_EQ(nameItem(r)->foreground().color() == QColor(128, 128, 128), rows[r].greyItalic);
		EXPECT_EQ(nameItem(r)->data(Qt::UserRole).toInt(), r);
		EXPECT_EQ(nameItem(r)->data(Qt::UserRole + 1).toString(), rows[r].usedBy);
		EXPECT_FALSE(table()->item(r, 1)->text().isEmpty());
	}
	EXPECT_FALSE(editButton()->isEnabled());
	EXPECT_EQ(stored(), (std::vector<std::string>{ "OutsideHeat" }));

	// the information of the current row: both users as bullets, names shown as text
	table()->setCurrentCell(0, 0);
	EXPECT_TRUE(editButton()->isEnabled());
	EXPECT_EQ(bullets(), (QStringList{ "Outside", "Roof & <Attic>" }));
	EXPECT_TRUE(browser()->toPlainText().contains("Name: OutsideHeat")) << browser()->toPlainText().toStdString();
	EXPECT_TRUE(browser()->toPlainText().contains("[HeatConduction]"));
	EXPECT_TRUE(browser()->toPlainText().contains("[Exchange]"));

	// toggling a check box selects its row; checked and unchecked again is not stored
	nameItem(2)->setCheckState(Qt::Checked);
	EXPECT_EQ(table()->currentRow(), 2);
	EXPECT_TRUE(bullets().isEmpty());
	EXPECT_TRUE(browser()->toPlainText().contains("Name: Spare"));
	nameItem(2)->setCheckState(Qt::Unchecked);
	nameItem(1)->setCheckState(Qt::Checked);
	EXPECT_EQ(stored(), (std::vector<std::string>{ "OutsideHeat", "InsideHeat" }));
}


// A new interface (not in the project yet) keeps its own references, also to a condition that
// every stored interface uses as well; references to missing conditions are dropped.
TEST_F(KorInterfaceEditWidgetDetailedTest, NewInterfaceKeepsItsReferences) {
	for (Interface & i : interfaces())
		if (i.m_name == "Inside")
			i.m_bcReferences.push_back("OutsideHeat");
	Interface converted = newInterface(Interface::IT_Detailed);
	converted.m_name = "Converted";
	converted.m_bcReferences = { "Gone", "OutsideHeat" };
	m_page.populateUi(converted);

	EXPECT_EQ(nameItem(0)->checkState(), Qt::Checked);
	EXPECT_EQ(nameItem(0)->data(Qt::UserRole + 1).toString(), QString("Outside\nInside\n"));
	EXPECT_EQ(nameItem(1)->checkState(), Qt::Unchecked);
	EXPECT_EQ(stored(), (std::vector<std::string>{ "OutsideHeat" }));
}


TEST_F(KorInterfaceEditWidgetDetailedTest, RenamingKeepsCheckMarks) {
	const Interface edited = projectInterface("Outside");
	m_page.populateUi(edited);
	nameItem(1)->setCheckState(Qt::Checked);		// a change not stored yet

	// a cancelled editor changes nothing
	table()->setCurrentCell(0, 0);
	answerEditor(QString(), false);
	editButton()->click();
	EXPECT_EQ(m_app.m_undoStack.count(), 0);
	EXPECT_EQ(bcs()[0].m_name, "OutsideHeat");

	// the checked condition is renamed: it stays checked and is stored under its new name
	answerEditor("OutsideAir");
	editButton()->click();
	ASSERT_EQ(m_app.m_undoStack.count(), 1);
	EXPECT_EQ(bcs()[0].m_name, "OutsideAir");
	EXPECT_EQ(projectInterface("Outside").m_bcReferences, (std::vector<std::string>{ "OutsideAir" }));
	EXPECT_EQ(nameItem(0)->text(), "OutsideAir");
	EXPECT_EQ(nameItem(0)->checkState(), Qt::Checked);
	EXPECT_EQ(nameItem(1)->checkState(), Qt::Checked);
	EXPECT_EQ(nameItem(2)->checkState(), Qt::Unchecked);
	EXPECT_EQ(table()->currentRow(), 0);

	// an unchecked condition renamed stays unchecked (double click opens the editor as well)
	answerEditor("SpareHeat");
	table()->setCurrentCell(2, 0);
	emit table()->cellDoubleClicked(2, 0);
	EXPECT_EQ(bcs()[2].m_name, "SpareHeat");
	EXPECT_EQ(nameItem(2)->text(), "SpareHeat");
	EXPECT_EQ(nameItem(2)->checkState(), Qt::Unchecked);
	EXPECT_EQ(stored(), (std::vector<std::string>{ "OutsideAir", "InsideHeat" }));
}
