#ifndef KorCCBCListWidgetH
#define KorCCBCListWidgetH

#include <QWidget>

/*! The list of climate conditions (flag true) or of boundary conditions (flag false). */
class KorCCBCListWidget : public QWidget {
	Q_OBJECT
public:
	KorCCBCListWidget(QWidget * parent, bool climateConditions);
};

#endif // KorCCBCListWidgetH
