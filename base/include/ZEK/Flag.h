#ifndef ZEK_FlagH
#define ZEK_FlagH

#include <string>

namespace ZEK {

/*! A named on/off switch. A flag with an empty name counts as not set. */
class Flag {
public:
	/*! Sets the name, then the state from the text: "1", "yes", "true" give true,
		"0", "no", "false" give false (any letter case, no trimming).
		Any other text throws; the state then keeps its old value.
	*/
	void set(const std::string & name, const std::string & text);

	/*! Same as the std::string form. Without it a string literal would convert to bool
		and pick set(name, bool): set("F", "no") would switch the flag on.
	*/
	void set(const std::string & name, const char * text) { set(name, std::string(text)); }

	/*! Sets name and state. */
	void set(const std::string & name, bool state);

	/*! Keyword name; empty means "not set". */
	std::string		name;
	/*! The state. */
	bool			state = false;
};

} // namespace ZEK

#endif // ZEK_FlagH
