#ifndef KorButtonBarH
#define KorButtonBarH

#include <QWidget>

class QMenu;
class QToolButton;

/*! The column of tool buttons at the left edge of the main window: file actions, undo and redo,
	the three view switches, post-processing, the language menu and quit.

	The buttons other than the language button get their default actions from the main window.
	The bar keeps the index of the shown view (0 project information, 1 construction,
	2 simulation) and announces a change with currentViewChanged().
*/
class KorButtonBar : public QWidget {
	Q_OBJECT
public:
	explicit KorButtonBar(QWidget * parent);

	/*! Stores the view, unchecks the default actions of the two other view buttons and emits
		currentViewChanged() (also when the view did not change or is outside 0..2). */
	void setCurrentView(int view);

	QToolButton *	m_toolButtonAbout;
	QToolButton *	m_toolButtonNew;
	QToolButton *	m_toolButtonSave;
	QToolButton *	m_toolButtonOpen;
	QToolButton *	m_toolButtonProjectInformation;
	QToolButton *	m_toolButtonConstruction;
	QToolButton *	m_toolButtonSimulation;
	QToolButton *	m_toolButtonPostProcessing;
	QToolButton *	m_toolButtonUndo;
	QToolButton *	m_toolButtonRedo;
	QToolButton *	m_toolButtonSwitchLanguage;
	QToolButton *	m_toolButtonQuit;

	/*! The language menu; the main window fills it. */
	QMenu *			m_languageMenu;
	/*! The index of the shown view. */
	int				m_currentView;

signals:
	void currentViewChanged(int view);

private slots:
	void onToolButtonSwitchLanguageClicked();
};

#endif // KorButtonBarH
