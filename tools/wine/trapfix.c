/* trapfix.c - preloaded into Wine's processes when 32-bit Windows programs
 * run under a user-mode qemu-i386 (wine-setup.sh builds it, wine-run.sh
 * preloads it).
 *
 * qemu-user hands hardware faults of i386 programs over with trapno = -1 in
 * the signal context. Wine's i386 signal handlers decide on trapno: only 14 is
 * a page fault, so without the trap number an access violation turns into
 * "illegal instruction", an integer division by zero into a floating-point
 * error, and Wine skips its own page-fault work (guard pages, stack overflow).
 * This shim wraps the SIGSEGV, SIGBUS, SIGFPE and SIGILL handlers Wine
 * installs and, when trapno is -1, fills it in from the signal number and
 * si_code before calling Wine's handler.
 *
 * It uses no system header, so that building it needs no 32-bit C library
 * development files (gcc -m32 -shared -nostdlib); the i386 layouts are spelled
 * out below. Built for x86_64 it is an empty library: the 64-bit Wine
 * processes preload it too (through $LIB) and must find a library there.
 */
#if defined(__i386__)
typedef void (*handler_t)(int, void *, void *);
struct i386_sigaction {     /* glibc's struct sigaction on i386 */
    handler_t handler;      /* sa_handler / sa_sigaction */
    unsigned long mask[32]; /* sigset_t, 1024 bits */
    int flags;
    void (*restorer)(void);
};
#define SA_SIGINFO_ 4
#define SIGILL_ 4
#define SIGBUS_ 7
#define SIGFPE_ 8
#define SIGSEGV_ 11
/* ucontext_t: uc_flags (4), uc_link (4), uc_stack (12), then the 19 gregs. */
#define GREGS_OFFSET 20
#define REG_TRAPNO_ 12
/* siginfo_t starts with si_signo, si_errno, si_code. */
#define SI_CODE(info) (((int *)(info))[2])

extern void *dlsym(void *, const char *);
typedef int (*sigaction_t)(int, const struct i386_sigaction *, struct i386_sigaction *);
static sigaction_t real_sigaction;
static handler_t wine_handler[65];

static void fixup(int sig, void *info, void *uc)
{
    unsigned long *gregs = (unsigned long *)((char *)uc + GREGS_OFFSET);
    if (uc && gregs[REG_TRAPNO_] == 0xffffffffUL) {
        int code = SI_CODE(info);
        unsigned long trap = gregs[REG_TRAPNO_];
        switch (sig) {
        case SIGSEGV_: trap = (code == 1 || code == 2) ? 14 /* page fault */ : 13 /* general protection */; break;
        case SIGBUS_: trap = 14; break;
        case SIGFPE_:
            if (code == 1) trap = 0;      /* FPE_INTDIV: divide error */
            else if (code == 2) trap = 4; /* FPE_INTOVF: overflow */
            else trap = 16;               /* x87 floating-point error */
            break;
        case SIGILL_: trap = 6; break;    /* invalid opcode */
        }
        gregs[REG_TRAPNO_] = trap;
    }
    wine_handler[sig](sig, info, uc);
}

int sigaction(int sig, const struct i386_sigaction *act, struct i386_sigaction *old)
{
    if (!real_sigaction) real_sigaction = (sigaction_t)dlsym((void *)-1L /* RTLD_NEXT */, "sigaction");
    if (act && (act->flags & SA_SIGINFO_) &&
        (sig == SIGSEGV_ || sig == SIGBUS_ || sig == SIGFPE_ || sig == SIGILL_)) {
        struct i386_sigaction copy = *act;
        handler_t previous = wine_handler[sig];
        wine_handler[sig] = act->handler;
        copy.handler = fixup;
        int r = real_sigaction(sig, &copy, old);
        if (r != 0) wine_handler[sig] = previous;
        else if (old && old->handler == fixup) old->handler = previous;
        return r;
    }
    int r = real_sigaction(sig, act, old);
    if (r == 0 && old && old->handler == fixup) old->handler = wine_handler[sig];
    return r;
}
#else
int zq_trapfix_empty_on_this_architecture;
#endif
