#ifndef DockListTestSupportH
#define DockListTestSupportH

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QUndoStack>
#include <QWidget>

#include <KORVINA/Assignment.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <ZEK/Color.h>
#include <ZEK/Path.h>
#include <ZEK/rectangle.h>

/*! What the tests of the dock lists share: a small construction to assign definitions to and
	readers of a list's state (grey names, assign actions, undo texts). */
namespace DockListTest {

/*! An assignment of the reference to the cells left..right, bottom..top. */
inline KORVINA::Assignment assignment(KORVINA::Assignment::type_t type, const std::string & reference,
	unsigned int left, unsigned int bottom, unsigned int right, unsigned int top,
	KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element)
{
	KORVINA::Assignment a;
	a.m_type = type;
	a.m_reference = reference;
	a.m_location = location;
	a.m_range.set(left, bottom, 0, right, top, 0);
	return a;
}

/*! The element rectangle of columns left..right and rows bottom..top, as the view reports it. */
inline ZEK::rectangle<unsigned int> cells(unsigned int left, unsigned int bottom, unsigned int right, unsigned int top) {
	return ZEK::rectangle<unsigned int>(left, top, right, bottom);
}

/*! The texts of the commands on the stack, oldest first. */
inline QStringList undoTexts(const QUndoStack & stack) {
	QStringList t;
	for (int i = 0; i < stack.count(); ++i)
		t << stack.command(i)->text();
	return t;
}

/*! The names in the column shown in grey italics; every other row must be upright and black. */
inline QStringList greyNames(const QTableWidget & table, int column) {
	QStringList grey;
	for (int i = 0; i < table.rowCount(); ++i) {
		const QTableWidgetItem * item = table.item(i, column);
		if (item->font().italic() && item->foreground().color() == QColor(128, 128, 128))
			grey << item->text();
		else
			EXPECT_TRUE(!item->font().italic() && item->foreground().color() == QColor(Qt::black)) << i;
	}
	return grey;
}

/*! The enabled state of the list's actions Assign and assign to the left, right, bottom and top
	side as "ALRBT", with '-' for each one that is disabled. */
inline QString assignState(const QWidget & list) {
	const char * const names[] = { "actionAssign", "actionAssignLeft", "actionAssignRight", "actionAssignBottom",
		"actionAssignTop" };
	QString s;
	for (int i = 0; i < 5; ++i)
		s += list.findChild<QAction *>(names[i])->isEnabled() ? QChar("ALRBT"[i]) : QChar('-');
	return s;
}

/*! 7 x 4 cells of 0.1 m; "Brick" in rows 0, 1 and 3 and in columns 0..5 of row 2, so that
	cell (6, 2) is empty. */
inline KORVINA::Project brickProject() {
	KORVINA::Project p;
	p.m_disc.XSteps.m_data = std::vector<double>(7, 0.1);
	p.m_disc.YSteps.m_data = std::vector<double>(4, 0.1);
	p.m_disc.ZSteps.m_data = { 1.0 };
	KORVINA::MaterialReference brick;
	brick.m_displayName = "Brick";
	brick.m_filename = ZEK::Path("${Project Directory}/materials/Brick.m6");
	brick.m_color = ZEK::Color(200, 90, 60);
	p.m_materials.m_materials.push_back(brick);
	std::vector<KORVINA::Assignment> & a = p.m_assignments.m_assignments;
	a.push_back(assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 0, 6, 1));
	a.push_back(assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 2, 5, 2));
	a.push_back(assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 3, 6, 3));
	return p;
}

} // namespace DockListTest

#endif // DockListTestSupportH
