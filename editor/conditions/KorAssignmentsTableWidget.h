#ifndef KorAssignmentsTableWidgetH
#define KorAssignmentsTableWidgetH

#include <QWidget>

/*! The table of the assignments of one definition type. */
class KorAssignmentsTableWidget : public QWidget {
	Q_OBJECT
public:
	KorAssignmentsTableWidget(QWidget * parent);
};

#endif // KorAssignmentsTableWidgetH
