#ifndef KorWelcomeScreenH
#define KorWelcomeScreenH

#include <QWidget>

/*! The start page shown while no project is open. */
class KorWelcomeScreen : public QWidget {
	Q_OBJECT
public:
	explicit KorWelcomeScreen(QWidget * parent);

	/*! Builds the page anew. */
	void updateWelcomePage();

signals:
	void newProjectClicked();
	void openProjectClicked();
	void openProject(QString filename);
	void openExample(QString filename);
	void openTemplate(QString filename);
	void importK5ProjectClicked();
	void updateRecentList();
	void softwareUpdateRequested();
};

#endif // KorWelcomeScreenH
