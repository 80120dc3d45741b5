/* Preloaded into Wine's 32-bit loader when it runs under qemu user emulation.
 *
 * qemu hands signal handlers a context whose trap number is -1. Wine's i386
 * fault handling reads the trap number to tell faults apart, so under qemu a
 * read of address 0 becomes an illegal instruction and structured exception
 * handling goes wrong. This wraps sigaction: handlers of fault signals run
 * through a trampoline that fills in the trap number a real processor would
 * have given, from the signal and its code.
 *
 * Built with -m32 -nostdlib, so it needs no 32-bit development files: the
 * few declarations it uses are written out here, as the i386 kernel ABI
 * lays them out. */
typedef void (*handler_fn)(int, void *, void *);

struct kernel_sigaction { /* glibc's i386 struct sigaction */
  handler_fn handler;
  unsigned long mask[32];
  int flags;
  void (*restorer)(void);
};

extern int __sigaction(int, const struct kernel_sigaction *, struct kernel_sigaction *);
extern int unsetenv(const char *);

enum { SIG_ILL = 4, SIG_TRAP = 5, SIG_BUS = 7, SIG_FPE = 8, SIG_SEGV = 11, SIG_MAX = 64 };
enum { SA_SIGINFO_FLAG = 4 };
enum { REG_TRAPNO_INDEX = 12 };      /* in the i386 mcontext's general registers */
enum { UCONTEXT_GREGS_OFFSET = 20 }; /* uc_flags, uc_link, uc_stack (12 bytes) */
enum { SIGINFO_CODE_INDEX = 2 };     /* si_signo, si_errno, si_code */

#define DEFAULT_OR_IGNORE(fn) ((fn) == (handler_fn)0 || (fn) == (handler_fn)1)

static struct {
  handler_fn fn;
  int wants_siginfo;
} installed[SIG_MAX + 1];

static int is_fault_signal(int sig) {
  return sig == SIG_ILL || sig == SIG_TRAP || sig == SIG_BUS || sig == SIG_FPE || sig == SIG_SEGV;
}

/* The x86 exception vector behind a fault signal and its si_code. */
static int trap_number(int sig, int code) {
  switch (sig) {
    case SIG_SEGV:
      return (code == 1 || code == 2) ? 14 : 13; /* page fault, else general protection */
    case SIG_BUS: return code == 1 ? 17 : 14;    /* alignment check, else page fault */
    case SIG_ILL: return 6;                      /* invalid opcode */
    case SIG_FPE: return code == 1 ? 0 : (code == 2 ? 4 : 16); /* divide, overflow, x87 error */
    case SIG_TRAP: return code == 2 ? 1 : 3;                   /* single step, else breakpoint */
  }
  return -1;
}

static void trampoline(int sig, void *info, void *context) {
  int *gregs = (int *)((char *)context + UCONTEXT_GREGS_OFFSET);
  int code = info ? ((int *)info)[SIGINFO_CODE_INDEX] : 0;
  handler_fn fn = installed[sig].fn;
  if (gregs[REG_TRAPNO_INDEX] == -1) gregs[REG_TRAPNO_INDEX] = trap_number(sig, code);
  if (DEFAULT_OR_IGNORE(fn)) return;
  if (installed[sig].wants_siginfo)
    fn(sig, info, context);
  else
    ((void (*)(int))fn)(sig);
}

int sigaction(int sig, const struct kernel_sigaction *act, struct kernel_sigaction *old) {
  struct kernel_sigaction wrapped;
  handler_fn previous;
  int previous_siginfo, result;
  if (sig <= 0 || sig > SIG_MAX || !is_fault_signal(sig)) return __sigaction(sig, act, old);

  previous = installed[sig].fn;
  previous_siginfo = installed[sig].wants_siginfo;
  if (act && !DEFAULT_OR_IGNORE(act->handler)) {
    wrapped = *act;
    wrapped.handler = trampoline;
    wrapped.flags |= SA_SIGINFO_FLAG;
    result = __sigaction(sig, &wrapped, old);
    if (result == 0) {
      installed[sig].fn = act->handler;
      installed[sig].wants_siginfo = (act->flags & SA_SIGINFO_FLAG) != 0;
    }
  } else {
    result = __sigaction(sig, act, old);
    if (result == 0 && act) {
      installed[sig].fn = act->handler;
      installed[sig].wants_siginfo = 0;
    }
  }
  /* Whoever asks sees the handler they installed, not the trampoline. */
  if (result == 0 && old && old->handler == trampoline) {
    old->handler = previous;
    if (!previous_siginfo) old->flags &= ~SA_SIGINFO_FLAG;
  }
  return result;
}

/* Only this process needs the fix; the programs it starts get their own. */
__attribute__((constructor)) static void forget_preload(void) { unsetenv("LD_PRELOAD"); }
