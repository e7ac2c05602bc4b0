#ifndef KorRemoteSolverStatusWidgetH
#define KorRemoteSolverStatusWidgetH

#include <JOBC/StatusWidget.h>

/*! The job table of the remote solver page. Result archives go into the user's private
	temporary directory without a question; only when no file can be created there is the user
	asked where to store the archive. */
class KorRemoteSolverStatusWidget : public JOBC::StatusWidget {
	Q_OBJECT
public:
	explicit KorRemoteSolverStatusWidget(QWidget * parent = nullptr);

	/*! The first free name for the suggested name in the temporary directory ("job17.7z",
		"job17.1.7z", ...); the save dialog when it cannot be created. */
	QString downloadFileName(int row, const QString & suggestedFileName, const QString & jobPath) override;
};

#endif // KorRemoteSolverStatusWidgetH
