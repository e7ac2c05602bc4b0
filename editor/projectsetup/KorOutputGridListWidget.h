#ifndef KorOutputGridListWidgetH
#define KorOutputGridListWidgetH

#include <QWidget>

/*! The list of output grids shown in the "Output Grids" dock. */
class KorOutputGridListWidget : public QWidget {
	Q_OBJECT
public:
	KorOutputGridListWidget(QWidget * parent);
};

#endif // KorOutputGridListWidgetH
