#ifndef KorProjectPropertiesViewH
#define KorProjectPropertiesViewH

#include <QWidget>

/*! The project information and location view (view 0 of the main window). */
class KorProjectPropertiesView : public QWidget {
	Q_OBJECT
public:
	KorProjectPropertiesView(QWidget * parent);
};

#endif // KorProjectPropertiesViewH
