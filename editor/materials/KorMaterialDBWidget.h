#ifndef KorMaterialDBWidgetH
#define KorMaterialDBWidgetH

#include <QDialog>

/*! The material database dialog; constructed without a parent. */
class KorMaterialDBWidget : public QDialog {
	Q_OBJECT
public:
	KorMaterialDBWidget();
};

#endif // KorMaterialDBWidgetH
