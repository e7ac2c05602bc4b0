#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QWheelEvent>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWizard>

#include <Panelo/LanguageHandler.h>
#include <KorvinaTest/TipScreenshot.h>

#include "PaneloDesktopTest.h"

using Panelo::LanguageHandler;

namespace {

/*! The roads by which the user sets off an action while a number box has the focus. */
enum class Road {
	WindowShortcut,		// Ctrl+S of a main window's action
	DialogShortcut,		// Ctrl+Return of a dialog's action
	ToolBarButton,		// a tool bar's button (it takes no focus from the box)
	ToolBarDoubleClick,
	MenuAction,			// the menu bar clicked, then the menu's item
	MenuLetter,			// Alt+F, then the item's letter
	NoFocusButton,		// a dialog's button that takes no focus
	ContextMenu,		// that button's context menu (the window sends it with the press)
	DefaultButtonEnter,	// Enter in the box: the dialog's default button
	OtherWindowButton,	// a button of another window, activated by the click
	WizardNext			// a wizard's Next clicked
};

const char * roadName(Road road) {
	switch (road) {
		case Road::WindowShortcut:		return "window shortcut";
		case Road::DialogShortcut:		return "dialog shortcut";
		case Road::ToolBarButton:		return "tool bar button";
		case Road::ToolBarDoubleClick:	return "tool bar button double-clicked";
		case Road::MenuAction:			return "menu item clicked";
		case Road::MenuLetter:			return "menu by its letters";
		case Road::NoFocusButton:		return "button without focus";
		case Road::ContextMenu:			return "context menu of a button without focus";
		case Road::DefaultButtonEnter:	return "default button by Enter";
		case Road::OtherWindowButton:	return "button of another window";
		case Road::WizardNext:			return "wizard Next";
	}
	return "";
}

/*! A window of the road around a number box holding 7, and the action of the road, which
	records every value it reads from the box. */
class ActionScene {
public:
	ActionScene(Road road, bool wholeNumbers) : m_road(road) {
		if (wholeNumbers) {
			QSpinBox * s = new QSpinBox;
			s->setRange(-10000, 10000);
			s->setValue(7);
			m_value = [s]() { return double(s->value()); };
			m_box = s;
		}
		else {
			QDoubleSpinBox * d = new QDoubleSpinBox;
			d->setDecimals(3);
			d->setRange(-10000, 10000);
			d->setValue(7);
			m_value = [d]() { return d->value(); };
			m_box = d;
		}
		auto read = [this]() { m_reads.push_back(m_value()); };
		switch (road) {
			case Road::WindowShortcut:
			case Road::ToolBarButton:
			case Road::ToolBarDoubleClick:
			case Road::MenuAction:
			case Road::MenuLetter: {
				QMainWindow * main = new QMainWindow;
				QWidget * central = new QWidget;
				QVBoxLayout * layout = new QVBoxLayout(central);
				layout->addWidget(m_box);
				main->setCentralWidget(central);
				QAction * save = new QAction("Save", main);
				save->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_S));
				main->addAction(save);
				QObject::connect(save, &QAction::triggered, read);
				QToolBar * tools = main->addToolBar("Run");
				QAction * run = tools->addAction("Run");
				if (road == Road::ToolBarButton || road == Road::ToolBarDoubleClick)
					QObject::connect(run, &QAction::triggered, read);
				m_menu = main->menuBar()->addMenu("&File");
				QAction * item = m_menu->addAction("&Save as");
				if (road == Road::MenuAction || road == Road::MenuLetter)
					QObject::connect(item, &QAction::triggered, read);
				m_tool = tools->widgetForAction(run);
				m_window.reset(main);
				break;
			}
			case Road::DialogShortcut:
			case Road::NoFocusButton:
			case Road::ContextMenu:
			case Road::DefaultButtonEnter: {
				QDialog * dialog = new QDialog;
				QVBoxLayout * layout = new QVBoxLayout(dialog);
				layout->addWidget(m_box);
				QAction * apply = new QAction("Apply", dialog);
				apply->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Return));
				dialog->addAction(apply);
				QObject::connect(apply, &QAction::triggered, read);
				QPushButton * button = new QPushButton("Apply");
				button->setFocusPolicy(Qt::NoFocus);
				button->setAutoDefault(false);
				layout->addWidget(button);
				if (road == Road::NoFocusButton)
					QObject::connect(button, &QPushButton::clicked, read);
				button->setContextMenuPolicy(Qt::CustomContextMenu);
				if (road == Road::ContextMenu)
					QObject::connect(button, &QWidget::customContextMenuRequested, read);
				m_tool = button;
				QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
				buttons->button(QDialogButtonBox::Ok)->setDefault(true);
				QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
				QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
				if (road == Road::DefaultButtonEnter)
					QObject::connect(dialog, &QDialog::accepted, read);
				layout->addWidget(buttons);
				m_window.reset(dialog);
				break;
			}
			case Road::OtherWindowButton: {
				QWidget * window = new QWidget;
				QVBoxLayout * layout = new QVBoxLayout(window);
				layout->addWidget(m_box);
				m_other.reset(new QWidget);
				QVBoxLayout * otherLayout = new QVBoxLayout(m_other.get());
				QPushButton * button = new QPushButton("Run");
				otherLayout->addWidget(button);
				QObject::connect(button, &QPushButton::clicked, read);
				m_tool = button;
				m_other->move(400, 0);
				m_other->show();
				m_window.reset(window);
				break;
			}
			case Road::WizardNext: {
				m_wizard = new QWizard;
				QWizardPage * first = new QWizardPage;
				QVBoxLayout * layout = new QVBoxLayout(first);
				layout->addWidget(m_box);
				m_wizard->addPage(first);
				m_wizard->addPage(new QWizardPage);
				m_window.reset(m_wizard);
				break;
			}
		}
		m_window->show();
		// the wizard's first page is set on the show
		if (m_wizard != nullptr)
			QObject::connect(m_wizard, &QWizard::currentIdChanged, read);
		QApplication::setActiveWindow(m_window.get());
		m_box->setFocus();
	}

	~ActionScene() {
		// a menu left open by the road
		while (QWidget * popup = QApplication::activePopupWidget())
			popup->close();
		QToolTip::hideText();
	}

	/*! Types the text key by key over the box's whole text. */
	void type(const QString & text) {
		QTest::keyClick(m_box, Qt::Key_A, Qt::ControlModifier);
		for (const QChar c : text) {
			Qt::Key key = Qt::Key_unknown;
			if (c.isDigit())
				key = static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
			else if (c == 'e' || c == 'E')
				key = Qt::Key_E;
			else if (c == '-')
				key = Qt::Key_Minus;
			else if (c == ',')
				key = Qt::Key_Comma;
			else if (c == '.')
				key = Qt::Key_Period;
			QTest::sendKeyEvent(QTest::Click, m_box, key, QString(c), Qt::NoModifier);
		}
		QToolTip::hideText();
	}

	/*! Sets off the action by the road, and lets the events it posted run. */
	void trigger() {
		switch (m_road) {
			case Road::WindowShortcut:
				QTest::keyClick(m_box, Qt::Key_S, Qt::ControlModifier);
				break;
			case Road::DialogShortcut:
				QTest::keyClick(m_box, Qt::Key_Return, Qt::ControlModifier);
				break;
			case Road::ToolBarButton:
			case Road::NoFocusButton:
				QTest::mouseClick(m_tool, Qt::LeftButton);
				break;
			case Road::ContextMenu: {
				const QPoint middle = m_tool->rect().center();
				QTest::mousePress(m_tool, Qt::RightButton, Qt::NoModifier, middle);
				QContextMenuEvent menu(QContextMenuEvent::Mouse, middle, m_tool->mapToGlobal(middle));
				QCoreApplication::sendEvent(m_tool, &menu);
				QTest::mouseRelease(m_tool, Qt::RightButton, Qt::NoModifier, middle);
				break;
			}
			case Road::ToolBarDoubleClick:
				// as the window system gives it: press, release, double click, release
				QTest::mouseClick(m_tool, Qt::LeftButton);
				QTest::mouseDClick(m_tool, Qt::LeftButton);
				QTest::mouseRelease(m_tool, Qt::LeftButton);
				break;
			case Road::MenuAction: {
				QMenuBar * bar = static_cast<QMainWindow *>(m_window.get())->menuBar();
				QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(m_menu->menuAction()).center());
				QCoreApplication::processEvents();
				if (m_menu->isVisible())
					QTest::mouseClick(m_menu, Qt::LeftButton, Qt::NoModifier,
						m_menu->actionGeometry(m_menu->actions().first()).center());
				break;
			}
			case Road::MenuLetter:
				QTest::keyClick(m_box, Qt::Key_F, Qt::AltModifier);
				QCoreApplication::processEvents();
				if (m_menu->isVisible())
					QTest::keyClick(m_menu, Qt::Key_S);
				break;
			case Road::DefaultButtonEnter:
				QTest::keyClick(m_box, Qt::Key_Return);
				break;
			case Road::WizardNext:
				QTest::mouseClick(m_wizard->button(QWizard::NextButton), Qt::LeftButton);
				break;
			case Road::OtherWindowButton:
				// the window system activates the window, then gives it the press
				QApplication::setActiveWindow(m_other.get());
				QTest::mouseClick(m_tool, Qt::LeftButton);
				break;
		}
		QCoreApplication::processEvents();
	}

	QWidget * window() const { return m_window.get(); }
	QAbstractSpinBox * box() const { return m_box; }
	double value() const { return m_value(); }
	const std::vector<double> & reads() const { return m_reads; }
	/*! The dialog closed or the wizard gone on: the road's own action besides the recorded read. */
	bool windowMovedOn() const {
		if (m_wizard != nullptr)
			return m_wizard->currentId() != m_wizard->startId();
		return !m_window->isVisible();
	}

private:
	Road						m_road;
	std::unique_ptr<QWidget>	m_window;
	std::unique_ptr<QWidget>	m_other;
	QAbstractSpinBox *			m_box = nullptr;
	std::function<double()>		m_value;
	QWidget *					m_tool = nullptr;
	QMenu *						m_menu = nullptr;
	QWizard *					m_wizard = nullptr;
	std::vector<double>			m_reads;
};

const Road ROADS[] = { Road::WindowShortcut, Road::DialogShortcut, Road::ToolBarButton, Road::ToolBarDoubleClick,
					   Road::MenuAction, Road::MenuLetter, Road::NoFocusButton, Road::ContextMenu,
					   Road::DefaultButtonEnter, Road::WizardNext, Road::OtherWindowButton };

class RefusedNumberActionsTest : public PaneloDesktopTest {
};

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

} // namespace


// While a number box shows a text it does not take, no action reads the box: a shortcut of the
// window or the dialog, a tool bar's button and a button that take no focus from the box, the
// menu bar, the dialog's default button and a wizard's Next are held back, the reason shown and
// the box keeping its value and the focus. The actions ran before and read the value from
// before the edit, while the box showed the refused text.
TEST_P(RefusedNumberActionsTest, ARefusedTextHoldsEveryActionBack) {
	const QString refused[] = { "1e", "1e400", "1,234.5", "--1" };
	for (const bool whole : { false, true }) {
		for (const Road road : ROADS) {
			for (const QString & text : refused) {
				SCOPED_TRACE(std::string(whole ? "whole-number box, " : "decimal box, ") + roadName(road) + ", \""
					+ text.toStdString() + "\"");
				ActionScene scene(road, whole);
				scene.type(text);
				scene.trigger();
				EXPECT_TRUE(scene.reads().empty()) << "the action ran and read " << scene.reads().front();
				EXPECT_FALSE(scene.windowMovedOn());
				EXPECT_EQ(scene.value(), 7);
				EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().trimmed().isEmpty()) << "no reason shown";
				// the box keeps the focus of its window (another window may have been activated)
				EXPECT_EQ(scene.box()->window()->focusWidget(), scene.box());
			}
		}
	}
}


// A text the box takes is taken before the action reads it, on every road, also where the box
// reads it only when it is left ("2.5e-2" in a box of three decimals) or reads nothing while
// typing (no keyboard tracking).
TEST_P(RefusedNumberActionsTest, ATakenTextIsWhatTheActionReads) {
	struct Sound { bool whole; const char * text; double value; bool tracking; };
	const Sound sounds[] = {
		{ false, "35", 35, true }, { false, "2.5e-2", 0.025, true }, { false, "-12.5", -12.5, false },
		{ true, "35", 35, true }, { true, "-12", -12, false },
	};
	for (const Sound & s : sounds) {
		for (const Road road : ROADS) {
			SCOPED_TRACE(std::string(s.whole ? "whole-number box, " : "decimal box, ") + roadName(road) + ", \""
				+ s.text + "\"" + (s.tracking ? "" : ", no keyboard tracking"));
			ActionScene scene(road, s.whole);
			scene.box()->setKeyboardTracking(s.tracking);
			scene.type(s.text);
			scene.trigger();
			ASSERT_FALSE(scene.reads().empty()) << "the action did not run";
			for (const double read : scene.reads())
				EXPECT_DOUBLE_EQ(read, s.value);
			EXPECT_DOUBLE_EQ(scene.value(), s.value);
		}
	}
}


// What the user sees when a tool bar's button is clicked on a refused text: the box with the
// value from before, and the reason below it.
TEST_P(RefusedNumberActionsTest, TheReasonIsShownBelowTheBox) {
	ActionScene scene(Road::ToolBarButton, false);
	scene.window()->resize(360, 160);
	scene.type("1e");
	scene.trigger();
	ASSERT_TRUE(QToolTip::isVisible());
	EXPECT_TRUE(QToolTip::text().contains("\"1e\"")) << QToolTip::text().toStdString();
	saveScreenshot(scene.window(), QString("refused_number_tool_bar_%1.png").arg(QString(GetParam()).left(2)));
}

// A step from a refused text (the Up and Page keys, the wheel, the arrow buttons) would step from
// the value hidden under the text: it is refused with the reason, the text and the value kept.
TEST_P(RefusedNumberActionsTest, AStepFromARefusedTextIsRefused) {
	enum Step { UpKey, PageDownKey, Wheel, UpArrow };
	const char * stepNames[] = { "Up", "PageDown", "wheel", "up arrow" };
	for (const bool whole : { false, true }) {
		for (const Step step : { UpKey, PageDownKey, Wheel, UpArrow }) {
			for (const QString text : { "1e", "1e400", "--1" }) {
				SCOPED_TRACE(std::string(whole ? "whole-number box, " : "decimal box, ") + stepNames[step] + ", \""
					+ text.toStdString() + "\"");
				ActionScene scene(Road::WindowShortcut, whole);
				scene.type(text);
				const QString shown = scene.box()->text();
				QAbstractSpinBox * box = scene.box();
				switch (step) {
					case UpKey:			QTest::keyClick(box, Qt::Key_Up); break;
					case PageDownKey:	QTest::keyClick(box, Qt::Key_PageDown); break;
					case Wheel: {
						const QPointF at(box->rect().center());
						QWheelEvent wheel(at, QPointF(box->mapToGlobal(box->rect().center())), QPoint(), QPoint(0, 120), Qt::NoButton,
							Qt::NoModifier, Qt::NoScrollPhase, false);
						QCoreApplication::sendEvent(box, &wheel);
						break;
					}
					case UpArrow: {
						QStyleOptionSpinBox option;
						option.initFrom(box);
						option.subControls = QStyle::SC_SpinBoxUp;
						const QRect up = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box);
						QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, up.center());
						break;
					}
				}
				QCoreApplication::processEvents();
				EXPECT_EQ(scene.value(), 7);
				EXPECT_EQ(box->text(), shown);
				EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().trimmed().isEmpty()) << "no reason shown";
				// the text taken afterwards is still refused, and the value from before kept
				scene.trigger();
				EXPECT_TRUE(scene.reads().empty());
			}
		}
	}
	// a step from a text the box takes steps from that number
	ActionScene scene(Road::WindowShortcut, false);
	scene.type("12");
	QTest::keyClick(scene.box(), Qt::Key_Up);
	EXPECT_EQ(scene.value(), 13);
}


// Tab or Backtab from a refused text moves on with the value from before; the reason is shown
// once the focus has moved (the focus change hid it).
TEST_P(RefusedNumberActionsTest, TabFromARefusedTextShowsTheReason) {
	for (const bool whole : { false, true }) {
		for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
			SCOPED_TRACE(std::string(whole ? "whole-number box, " : "decimal box, ") + (key == Qt::Key_Tab ? "Tab" : "Backtab"));
			ActionScene scene(Road::DialogShortcut, whole);
			scene.type("1e400");
			QTest::keyClick(scene.box(), key);
			for (int i = 0; i < 3; ++i)
				QCoreApplication::processEvents();
			EXPECT_EQ(scene.value(), 7);
			EXPECT_FALSE(scene.box()->hasFocus());
			EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().trimmed().isEmpty()) << "no reason shown";
		}
	}
}


// An emptied box and an unfinished number ("-", "+") are texts the box does not take: every road
// is held back with the reason, the box keeps the value from before (not the last digit left
// while erasing), and Tab moves on with that value shown again.
TEST_P(RefusedNumberActionsTest, AnEmptiedOrUnfinishedTextHoldsEveryActionBack) {
	struct Text { const char * name; const char * typed; int erased; const char * reason; };
	const Text texts[] = {
		{ "emptied", "14", 2, "empty" }, { "lone minus", "-", 0, "\"-\"" }, { "lone plus", "+", 0, "\"+\"" } };
	for (const bool whole : { false, true }) {
		for (const Road road : ROADS) {
			for (const Text & t : texts) {
				SCOPED_TRACE(std::string(whole ? "whole-number box, " : "decimal box, ") + roadName(road) + ", " + t.name);
				ActionScene scene(road, whole);
				scene.type(t.typed);
				for (int i = 0; i < t.erased; ++i)
					QTest::keyClick(scene.box(), Qt::Key_Backspace);
				QToolTip::hideText();
				scene.trigger();
				EXPECT_TRUE(scene.reads().empty()) << "the action ran and read " << scene.reads().front();
				EXPECT_FALSE(scene.windowMovedOn());
				EXPECT_EQ(scene.value(), 7);
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains(t.reason)) << QToolTip::text().toStdString();
				EXPECT_EQ(scene.box()->window()->focusWidget(), scene.box());
			}
		}
	}
	for (const bool whole : { false, true }) {
		SCOPED_TRACE(whole ? "whole-number box, Tab" : "decimal box, Tab");
		ActionScene scene(Road::DialogShortcut, whole);
		scene.type("14");
		QTest::keyClick(scene.box(), Qt::Key_Backspace);
		QTest::keyClick(scene.box(), Qt::Key_Backspace);
		QTest::keyClick(scene.box(), Qt::Key_Tab);
		for (int i = 0; i < 3; ++i)
			QCoreApplication::processEvents();
		EXPECT_EQ(scene.value(), 7);
		EXPECT_EQ(scene.box()->text(), scene.box()->locale().toString(7.0, 'f', whole ? 0 : 3));
		EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("empty")) << QToolTip::text().toStdString();
	}
	{
		// a special value text stands for the box's minimum: that text is taken
		ActionScene scene(Road::WindowShortcut, true);
		QSpinBox * box = static_cast<QSpinBox *>(scene.box());
		box->setSpecialValueText("Auto");
		box->setValue(box->minimum());
		ASSERT_EQ(box->text(), "Auto");
		scene.trigger();
		ASSERT_EQ(scene.reads().size(), 1u);
		EXPECT_EQ(scene.reads().front(), box->minimum());
	}
}


// Ctrl+Tab (or Ctrl+Shift+Tab) from a refused text in a box on a tab page is held as a click
// on another tab is: the page stays in front with the text and its reason, the value from before
// is kept, and OK is held back after it; the text was given back out of sight before and OK took
// the old value. A taken text lets Ctrl+Tab turn the page.
TEST_P(RefusedNumberActionsTest, CtrlTabFromARefusedTextKeepsItsPage) {
	struct Text { const char * name; QString typed; int erased; };
	const Text texts[] = { { "emptied", "14", 2 }, { "Arabic-Indic digit", QString(QChar(0x0663)), 0 },
		{ "exponent without digits", "1e", 0 }, { "taken", "12", 0 } };
	for (const bool whole : { false, true }) {
		for (const Text & t : texts) {
			if (whole && QString(t.typed).contains('e'))
				continue;
			for (const bool backwards : { false, true }) {
				SCOPED_TRACE(std::string(whole ? "whole-number box, " : "decimal box, ") + t.name
					+ (backwards ? ", Ctrl+Shift+Tab" : ", Ctrl+Tab"));
				QDialog dialog;
				QVBoxLayout * layout = new QVBoxLayout(&dialog);
				QTabWidget * tabs = new QTabWidget;
				QWidget * first = new QWidget;
				QAbstractSpinBox * box = nullptr;
				if (whole) {
					QSpinBox * s = new QSpinBox;
					s->setRange(0, 30);
					s->setValue(9);
					box = s;
				}
				else {
					QDoubleSpinBox * d = new QDoubleSpinBox;
					d->setRange(0, 30);
					d->setValue(9);
					box = d;
				}
				(new QVBoxLayout(first))->addWidget(box);
				tabs->addTab(first, "Appearance");
				QWidget * second = new QWidget;
				(new QVBoxLayout(second))->addWidget(new QLineEdit);
				tabs->addTab(second, "Directories");
				layout->addWidget(tabs);
				QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
				QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
				layout->addWidget(buttons);
				dialog.resize(360, 220);
				dialog.show();
				QApplication::setActiveWindow(&dialog);
				box->setFocus();
				QCoreApplication::processEvents();
				QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
				for (const QChar c : t.typed) {
					const Qt::Key key = c == 'e' ? Qt::Key_E
						: (c.unicode() >= '0' && c.unicode() <= '9' ? static_cast<Qt::Key>(Qt::Key_0 + c.digitValue())
							: Qt::Key_unknown);
					QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
				}
				for (int i = 0; i < t.erased; ++i)
					QTest::keyClick(box, Qt::Key_Backspace);
				const QString shown = box->text();
				QToolTip::hideText();
				if (backwards)
					QTest::keyClick(box, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
				else
					QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
				for (int i = 0; i < 3; ++i)
					QCoreApplication::processEvents();
				if (t.typed == "12") {
					EXPECT_EQ(tabs->currentIndex(), 1) << "Ctrl+Tab from a taken text did not turn the page";
					EXPECT_EQ(box->property("value").toDouble(), 12);
					continue;
				}
				EXPECT_EQ(tabs->currentIndex(), 0) << "the box's page was left";
				EXPECT_EQ(box->text(), shown);
				EXPECT_EQ(box->property("value").toDouble(), 9);
				EXPECT_TRUE(box->hasFocus());
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().startsWith("Not taken"))
					<< QToolTip::text().toStdString();
				if (!backwards && whole && t.erased > 0 && GetParam() == std::string("de_DE.UTF-8"))
					saveScreenshot(&dialog, "refused_box_ctrl_tab.png");
				QToolTip::hideText();
				QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
				for (int i = 0; i < 3; ++i)
					QCoreApplication::processEvents();
				EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog was accepted";
				EXPECT_EQ(box->property("value").toDouble(), 9);
				EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().startsWith("Not taken"))
					<< QToolTip::text().toStdString();
			}
		}
	}
}


INSTANTIATE_TEST_SUITE_P(Desktops, RefusedNumberActionsTest, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
