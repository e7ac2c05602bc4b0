#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <KorvinaTest/TipScreenshot.h>

#include "PaneloDesktopTest.h"

using Panelo::LanguageHandler;

namespace {

/*! The number fields other than a spin box. */
enum class Field {
	LineEdit,			// a validating line edit (0 to 100)
	ComboBox,			// an editable number combo box (0 to 100)
	CellSpinBox,		// the spin box an item view opens on a number cell
	CellLineEdit		// a line edit opened on a text cell by a delegate
};

const char * fieldName(Field f) {
	switch (f) {
		case Field::LineEdit:		return "validating line edit";
		case Field::ComboBox:		return "number combo box";
		case Field::CellSpinBox:	return "cell spin box";
		case Field::CellLineEdit:	return "cell line edit";
	}
	return "";
}

/*! The roads of an action that reads the field. */
enum class Road { WindowShortcut, ToolBarButton };

const char * roadName(Road r) { return r == Road::WindowShortcut ? "Ctrl+S" : "tool bar button"; }

/*! A delegate that edits every cell with a plain line edit. */
class LineEditDelegate : public QStyledItemDelegate {
public:
	using QStyledItemDelegate::QStyledItemDelegate;
	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
		return new QLineEdit(parent);
	}
};

/*! A main window with the field holding 7, a Save shortcut and a Run button on a tool bar; each
	action records the text it reads (the field's or the cell's). */
class FieldScene {
public:
	explicit FieldScene(Field field) : m_field(field), m_window(new QMainWindow) {
		QWidget * central = new QWidget;
		QVBoxLayout * layout = new QVBoxLayout(central);
		switch (field) {
			case Field::LineEdit: {
				Panelo::ValidatingLineEdit * e = new Panelo::ValidatingLineEdit;
				e->setup(0, 100, "A width from 0 to 100 cm.", true, true);
				e->setValue(7);
				m_read = [e]() { return e->text(); };
				m_input = e;
				layout->addWidget(e);
				break;
			}
			case Field::ComboBox: {
				Panelo::ValueInputComboBox * c = new Panelo::ValueInputComboBox;
				c->setup(0, 100, "A width from 0 to 100 cm.", true, true);
				c->setValue(7);
				m_read = [c]() { return c->currentText(); };
				m_input = c->lineEdit();
				layout->addWidget(c);
				break;
			}
			case Field::CellSpinBox:
			case Field::CellLineEdit: {
				QTableWidget * t = new QTableWidget(2, 1);
				QTableWidgetItem * item = new QTableWidgetItem;
				if (field == Field::CellSpinBox)
					item->setData(Qt::EditRole, 7.0);
				else {
					item->setData(Qt::EditRole, QString("7"));
					t->setItemDelegate(new LineEditDelegate(t));
				}
				t->setItem(0, 0, item);
				layout->addWidget(t);
				m_read = [item]() { return item->data(Qt::EditRole).toString(); };
				m_table = t;
				break;
			}
		}
		// a field of another kind (a name) the focus can go to
		m_other = new QLineEdit;
		layout->addWidget(m_other);
		m_window->setCentralWidget(central);
		auto record = [this]() { m_reads.push_back(m_read()); };
		QAction * save = new QAction("Save", m_window.get());
		save->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
		m_window->addAction(save);
		QObject::connect(save, &QAction::triggered, record);
		QToolBar * tools = m_window->addToolBar("Run");
		QAction * run = tools->addAction("Run");
		QObject::connect(run, &QAction::triggered, record);
		m_tool = tools->widgetForAction(run);
		m_window->resize(360, 220);
		m_window->show();
		QApplication::setActiveWindow(m_window.get());
		if (m_table != nullptr) {
			m_table->setFocus();
			m_table->setCurrentCell(0, 0);
			m_table->editItem(m_table->item(0, 0));
			QCoreApplication::processEvents();
			m_input = QApplication::focusWidget();
		}
		else {
			m_input->setFocus();
		}
	}

	~FieldScene() { QToolTip::hideText(); }

	/*! Types the text key by key over the field's whole text. */
	void type(const QString & text) {
		QTest::keyClick(m_input, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(m_input, text);
		QToolTip::hideText();
	}

	void trigger(Road road) {
		if (road == Road::WindowShortcut)
			QTest::keyClick(m_input, Qt::Key_S, Qt::ControlModifier);
		else
			QTest::mouseClick(m_tool, Qt::LeftButton);
		QCoreApplication::processEvents();
	}

	QWidget * window() const { return m_window.get(); }
	QWidget * input() const { return m_input; }
	QLineEdit * other() const { return m_other; }
	/*! The text the field or the open editor shows. */
	QString shown() const {
		if (const QLineEdit * e = qobject_cast<const QLineEdit *>(m_input))
			return e->text();
		return m_input->findChild<QLineEdit *>()->text();
	}
	const std::vector<QString> & reads() const { return m_reads; }

private:
	Field							m_field;
	std::unique_ptr<QMainWindow>	m_window;
	QWidget *						m_input = nullptr;
	QTableWidget *					m_table = nullptr;
	QWidget *						m_tool = nullptr;
	QLineEdit *						m_other = nullptr;
	std::function<QString()>		m_read;
	std::vector<QString>			m_reads;
};

class RefusedFieldActionsTest : public PaneloDesktopTest {
};

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

} // namespace


// While a line edit or a number combo box shows a typed text it does not take, a shortcut of the
// window and a tool bar's button are held back: the action ran and wrote the old value, and the
// typed text stays with its reason shown and the focus kept.
TEST_P(RefusedFieldActionsTest, ARefusedTextInALineEditOrComboBoxHoldsTheActionBack) {
	const QString refused[] = { "9e", "1,5", "abc", "150" };
	for (const Field field : { Field::LineEdit, Field::ComboBox }) {
		for (const Road road : { Road::WindowShortcut, Road::ToolBarButton }) {
			for (const QString & text : refused) {
				SCOPED_TRACE(std::string(fieldName(field)) + ", " + roadName(road) + ", \"" + text.toStdString() + "\"");
				FieldScene scene(field);
				scene.type(text);
				scene.trigger(road);
				EXPECT_TRUE(scene.reads().empty()) << "the action ran and read " << scene.reads().front().toStdString();
				EXPECT_EQ(scene.shown(), text);
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"" + text + "\""))
					<< QToolTip::text().toStdString();
				if (text == "1,5") {
					EXPECT_TRUE(QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
				}
				// the combo box has the focus for its line edit
				QWidget * focus = QApplication::focusWidget();
				EXPECT_TRUE(focus == scene.input() || focus == scene.input()->parentWidget());
			}
		}
	}
}


// A text the field takes is what the action reads, on both roads; in an item view the open
// editor's number reaches the model before the action reads the model.
TEST_P(RefusedFieldActionsTest, ATakenTextIsWhatTheActionReads) {
	for (const Field field : { Field::LineEdit, Field::ComboBox, Field::CellSpinBox, Field::CellLineEdit }) {
		for (const Road road : { Road::WindowShortcut, Road::ToolBarButton }) {
			SCOPED_TRACE(std::string(fieldName(field)) + ", " + roadName(road));
			FieldScene scene(field);
			ASSERT_NE(scene.input(), nullptr);
			scene.type("2.5");
			scene.trigger(road);
			ASSERT_EQ(scene.reads().size(), 1u);
			EXPECT_EQ(scene.reads().front(), "2.5");
		}
	}
}


// A letter with Alt whose mnemonic is disabled (a wizard's Next not yet allowed) is no text of a
// number field: the field's text stays as it was.
TEST_P(RefusedFieldActionsTest, AnAltLetterIsNoTextOfANumberField) {
	for (const Field field : { Field::LineEdit, Field::ComboBox, Field::CellSpinBox }) {
		SCOPED_TRACE(fieldName(field));
		FieldScene scene(field);
		ASSERT_NE(scene.input(), nullptr);
		QPushButton * next = new QPushButton("&Next", scene.window());
		next->setEnabled(false);
		scene.type("12");
		QTest::keyClick(scene.input(), Qt::Key_N, Qt::AltModifier);
		QCoreApplication::processEvents();
		EXPECT_EQ(scene.shown(), "12");
	}
}


// A refused text stays registered while the field shows it, whatever took the focus since (Tab,
// a question answered, the window taking the focus to read its fields): a save, close or quit
// asking the window is held back, the field gets the focus back and its reason is shown. A text
// mended, one put in by the program or a hidden field holds nothing back.
TEST_P(RefusedFieldActionsTest, ARefusedTextIsAskedAfterTheFocusHasMoved) {
	enum class Away { Tab, Question, WindowFocus };
	const std::vector<std::pair<Away, const char *>> aways = {
		{ Away::Tab, "Tab" }, { Away::Question, "a question answered Cancel" }, { Away::WindowFocus, "window focus" } };
	for (const Field field : { Field::LineEdit, Field::ComboBox }) {
		for (const auto & away : aways) {
			SCOPED_TRACE(std::string(fieldName(field)) + ", " + away.second);
			FieldScene scene(field);
			scene.type("1,5");
			switch (away.first) {
				case Away::Tab:
					scene.other()->setFocus(Qt::TabFocusReason);
					break;
				case Away::Question:
					QTimer::singleShot(50, []() {
						if (QWidget * box = QApplication::activeModalWidget())
							static_cast<QMessageBox *>(box)->reject();
					});
					QMessageBox::question(scene.window(), "Close", "Save the changes?", QMessageBox::Save | QMessageBox::Cancel);
					scene.window()->setFocus(Qt::OtherFocusReason);
					break;
				case Away::WindowFocus:
					scene.window()->setFocus(Qt::OtherFocusReason);
					break;
			}
			QCoreApplication::processEvents();
			QToolTip::hideText();
			ASSERT_FALSE(scene.input()->hasFocus());
			EXPECT_EQ(scene.shown(), "1,5");
			EXPECT_TRUE(LanguageHandler::holdRefusedText(scene.window()));
			QWidget * focus = QApplication::focusWidget();
			EXPECT_TRUE(focus == scene.input() || focus == scene.input()->parentWidget());
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"1,5\"")
				&& QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
			// mended: nothing held back
			scene.type("1.5");
			scene.other()->setFocus(Qt::TabFocusReason);
			EXPECT_FALSE(LanguageHandler::holdRefusedText(scene.window()));
			EXPECT_TRUE(scene.other()->hasFocus());
		}
		SCOPED_TRACE(fieldName(field));
		{
			// a text put in by the program is no refused input
			FieldScene scene(field);
			scene.type("abc");
			if (auto * e = qobject_cast<Panelo::ValidatingLineEdit *>(scene.input()))
				e->setValue(3);
			else
				qobject_cast<Panelo::ValueInputComboBox *>(scene.input()->parentWidget())->setValue(3);
			EXPECT_EQ(LanguageHandler::refusedFieldIn(scene.window()), nullptr);
		}
		{
			// a field no longer shown (a closed dock) holds nothing back
			FieldScene scene(field);
			scene.type("abc");
			scene.other()->setFocus(Qt::TabFocusReason);
			QWidget * shownField = LanguageHandler::refusedFieldIn(scene.window());
			ASSERT_NE(shownField, nullptr);
			shownField->hide();
			EXPECT_FALSE(LanguageHandler::holdRefusedText(scene.window()));
		}
	}
}


// What the user sees: the refused text in its field, the reason below it.
TEST_P(RefusedFieldActionsTest, TheReasonIsShownBelowTheField) {
	FieldScene scene(Field::LineEdit);
	scene.type("9e");
	scene.trigger(Road::ToolBarButton);
	ASSERT_TRUE(QToolTip::isVisible());
	saveScreenshot(scene.window(), QString("refused_line_edit_tool_bar_%1.png").arg(QString(GetParam()).left(2)));
}

INSTANTIATE_TEST_SUITE_P(Desktops, RefusedFieldActionsTest, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
