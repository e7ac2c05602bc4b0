#ifndef KorScheduleListWidgetH
#define KorScheduleListWidgetH

#include <QWidget>

/*! The list of schedules shown in the "Schedules" dock. */
class KorScheduleListWidget : public QWidget {
	Q_OBJECT
public:
	KorScheduleListWidget(QWidget * parent);
};

#endif // KorScheduleListWidgetH
