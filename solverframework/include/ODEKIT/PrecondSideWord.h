#ifndef ODEKIT_PrecondSideWordH
#define ODEKIT_PrecondSideWordH

namespace ODEKIT {

/*! The side word of the ADI preconditioner statistics file names: "left" (1), "right" (2),
	"both" (3), "" for any other side. */
inline const char * precondSideWord(int side) {
	switch (side) {
		case 1 : return "left";
		case 2 : return "right";
		case 3 : return "both";
		default : return "";
	}
}

} // namespace ODEKIT

#endif // ODEKIT_PrecondSideWordH
