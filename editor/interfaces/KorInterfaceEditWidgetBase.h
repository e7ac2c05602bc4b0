#ifndef KorInterfaceEditWidgetBaseH
#define KorInterfaceEditWidgetBaseH

#include <QWidget>

namespace KORVINA {
	class Interface;
}

namespace Ui {
	class KorInterfaceEditWidgetBase;
}

/*! Base of every page of the interface editor and of every climate-model widget inside the
	indoor, outdoor and ground pages. The editor talks to a page through three operations:
	- populateUi() fills the page from the edited interface; it is called on every page, whatever
	  the interface's type, so a page must accept interfaces of any type;
	- storeInterface() writes what an interface of the page's type needs (parameters, flags,
	  selectors, boundary-condition references, FMU kind) into an interface that the editor has
	  cleared before;
	- checkInput() checks the entries; on a fault the page shows its own critical message box,
	  focuses the offending input and returns false.
*/
class KorInterfaceEditWidgetBase : public QWidget {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetBase(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetBase() override;

public slots:
	/*! Fills the page from the interface. The page may keep a pointer to it while the editor runs. */
	virtual void populateUi(const KORVINA::Interface & iface) = 0;
	/*! Writes the page's entries into the (cleared) interface. */
	virtual void storeInterface(KORVINA::Interface & iface) = 0;
	/*! True when every enabled input is valid; otherwise reports the first fault and returns false. */
	virtual bool checkInput() = 0;

private:
	Ui::KorInterfaceEditWidgetBase *	m_ui;
};

#endif // KorInterfaceEditWidgetBaseH
