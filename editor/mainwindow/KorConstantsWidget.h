#ifndef KorConstantsWidgetH
#define KorConstantsWidgetH

#include <QDialog>

/*! Information dialog listing the built-in physical constants and the quantity list. */
class KorConstantsWidget : public QDialog {
	Q_OBJECT
public:
	explicit KorConstantsWidget(QWidget * parent);
};

#endif // KorConstantsWidgetH
