#ifndef Panelo_StackedWidgetResizableH
#define Panelo_StackedWidgetResizableH

#include <QStackedWidget>

namespace Panelo {

/*! A stacked widget whose size hints are those of the page on show. */
class StackedWidgetResizable : public QStackedWidget {
	Q_OBJECT
public:
	explicit StackedWidgetResizable(QWidget * parent = nullptr);

	/*! Adds the page with an ignored size policy, so that only the page on show counts. */
	void addWidget(QWidget * page);

	QSize sizeHint() const override;
	QSize minimumSizeHint() const override;

private slots:
	void onCurrentChanged(int index);
};

} // namespace Panelo

#endif // Panelo_StackedWidgetResizableH
