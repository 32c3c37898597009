/* Build: cc -std=c99 -o recorded_session recorded_session.c $(pkg-config --cflags --libs kx4700sim)
 *
 * A session with the module VXI0::16::INSTR,
 * recorded by the Zentrio 4750 soft front panel on 2026-12-18T21:39:02.
 * It makes the panel's calls again, in their order, and checks every status and every
 * value read against what the recording saw.
 *
 *   ./recorded_session               ends with status 1 at the first difference, 0 when all matched
 *   ./recorded_session --keep-going  goes on after a difference and counts them
 *   ./recorded_session --no-check    only makes the calls
 *   ./recorded_session --data FILE   reads the blocks from FILE instead of recorded_session.data
 * Status 2: the module could not be opened or the block file is missing or damaged.
 *
 * Offline, on the simulated installation, with a description of the module:
 *   KX4700_SIM_CONFIG=module.json ./recorded_session
 * On the bench, build it against the VISA installation's visa.h and the family's
 * headers and libraries instead.
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200112L
#endif

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <visa.h>
#include <kx4750.h>

/* The run's options and the differences it found. */
static int keep_going;
static int no_check;
static unsigned long differences;

static void print_status(const char *what, ViStatus status)
{
    ViChar text[KX4700_STATUS_TEXT_LEN];
    text[0] = '\0';
    kx4700_error_message(status, text);
    printf("  %s 0x%08lX %s\n", what, (unsigned long)(ViUInt32)status, text);
}

/* A difference is counted; the run goes on only with --keep-going. */
static int differ(void)
{
    ++differences;
    return keep_going;
}

static int check_status(const char *call, ViStatus expected, ViStatus answered)
{
    if (no_check || answered == expected)
        return 1;
    printf("%s: the status differs\n", call);
    print_status("expected", expected);
    print_status("answered", answered);
    return differ();
}

static int cannot_run;
static FILE *data_file;
static const char *data_file_name = "recorded_session.data";

/* FNV-1a over the block's bytes as the file holds them. */
static ViUInt64 block_checksum(const unsigned char *bytes, unsigned long size)
{
    ViUInt64 sum = 14695981039346656037ULL;
    unsigned long i;
    for (i = 0; i < size; ++i) {
        sum ^= bytes[i];
        sum *= 1099511628211ULL;
    }
    return sum;
}

static void store_element(void *block, int width, unsigned long index, ViUInt64 value)
{
    if (width == 16)
        ((ViUInt16 *)block)[index] = (ViUInt16)value;
    else if (width == 32)
        ((ViUInt32 *)block)[index] = (ViUInt32)value;
    else
        ((ViUInt64 *)block)[index] = value;
}

/* A block of the block file: count elements of that width, little-endian, at offset. */
static int load_block(void *block, int width, unsigned long count, unsigned long offset, ViUInt64 checksum)
{
    const unsigned long size = count * (unsigned long)(width / 8);
    unsigned char *bytes = (unsigned char *)malloc(size ? size : 1);
    unsigned long i;
    int b;
    int loaded = 0;
    if (!data_file)
        data_file = fopen(data_file_name, "rb");
    if (bytes && data_file && fseek(data_file, (long)offset, SEEK_SET) == 0 &&
        fread(bytes, 1, size, data_file) == size && block_checksum(bytes, size) == checksum) {
        for (i = 0; i < count; ++i) {
            ViUInt64 value = 0;
            for (b = width / 8 - 1; b >= 0; --b)
                value = (value << 8) | bytes[i * (unsigned long)(width / 8) + (unsigned long)b];
            store_element(block, width, i, value);
        }
        loaded = 1;
    } else {
        fprintf(stderr, "%s: the block at offset %lu is missing or damaged\n", data_file_name, offset);
        cannot_run = 1;
    }
    free(bytes);
    return loaded;
}

static int check_value(const char *call, ViUInt64 expected, ViUInt64 read)
{
    if (no_check || read == expected)
        return 1;
    printf("%s: expected 0x%llX, read 0x%llX\n", call, (unsigned long long)expected, (unsigned long long)read);
    return differ();
}

static int check_u16(const char *call, ViUInt16 expected, ViUInt16 read)
{
    return check_value(call, expected, read);
}

static int check_u32(const char *call, ViUInt32 expected, ViUInt32 read)
{
    return check_value(call, expected, read);
}

static int check_u64(const char *call, ViUInt64 expected, ViUInt64 read)
{
    return check_value(call, expected, read);
}

static ViUInt64 element_at(const void *block, int width, unsigned long index)
{
    if (width == 16)
        return ((const ViUInt16 *)block)[index];
    if (width == 32)
        return ((const ViUInt32 *)block)[index];
    return ((const ViUInt64 *)block)[index];
}

/* The first element that differs is shown; the block counts as one difference. */
static int check_block(const char *call, int width, const void *expected, const void *read, unsigned long count)
{
    unsigned long i;
    if (no_check)
        return 1;
    for (i = 0; i < count; ++i) {
        if (element_at(expected, width, i) != element_at(read, width, i)) {
            printf("%s: element %lu: expected 0x%llX, read 0x%llX\n", call, i,
                   (unsigned long long)element_at(expected, width, i), (unsigned long long)element_at(read, width, i));
            return differ();
        }
    }
    return 1;
}

/* Interrupts arrive on a thread of the driver's: each is printed and counted. */
struct interrupt_source {
    int group;
    int line;
};

static unsigned long interrupts;

static void on_interrupt(mbCommon_t *common, void *user_data)
{
    const struct interrupt_source *source = (const struct interrupt_source *)user_data;
    (void)common;
#if defined(__GNUC__)
    __atomic_add_fetch(&interrupts, 1, __ATOMIC_RELAXED);
#else
    ++interrupts;
#endif
    printf("interrupt from line %d of group %d\n", source->line, source->group);
    fflush(stdout);
}

static unsigned long interrupts_arrived(void)
{
#if defined(__GNUC__)
    return __atomic_load_n(&interrupts, __ATOMIC_RELAXED);
#else
    return interrupts;
#endif
}

static void pause_a_millisecond(void)
{
#if defined(_WIN32)
    Sleep(1);
#else
    struct timespec pause = {0, 1000000L};
    nanosleep(&pause, NULL);
#endif
}

/* Interrupts come when the driver delivers them: the recording's are given two seconds. */
static int wait_for_interrupts(unsigned long expected)
{
    int waited;
    for (waited = 0; waited < 2000 && interrupts_arrived() < expected; ++waited)
        pause_a_millisecond();
    if (no_check || interrupts_arrived() >= expected)
        return 1;
    printf("expected %lu interrupts by now, %lu arrived\n", expected, interrupts_arrived());
    return differ();
}

int main(int argc, char *argv[])
{
    static const char descriptor[] = "VXI0::16::INSTR";
    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
    mbHandle_t *h = NULL;
    ViStatus status;
    int i;

    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--keep-going") == 0)
            keep_going = 1;
        else if (strcmp(argv[i], "--no-check") == 0)
            no_check = 1;
        else if (strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data_file_name = argv[++i];
        else {
            fprintf(stderr, "usage: %s [--keep-going] [--no-check] [--data FILE]\n", argv[0]);
            return 2;
        }
    }

    /* The module is opened as the panel opens it. */
    status = viOpenDefaultRM(&rm);
    if (status < VI_SUCCESS) {
        printf("viOpenDefaultRM failed\n");
        print_status("answered", status);
        return 2;
    }
    status = kx4750_init(descriptor, VI_TRUE, VI_TRUE, &vi);
    if (status < VI_SUCCESS) {
        printf("kx4750_init(\"%s\") failed\n", descriptor);
        print_status("answered", status);
        viClose(rm);
        return 2;
    }
    status = viGetAttribute(vi, VI_ATTR_USER_DATA, (void *)&h);
    if (status < VI_SUCCESS || !h) {
        printf("%s publishes no motherboard handle\n", descriptor);
        status = VI_ERROR_INV_OBJECT;
        goto done;
    }

    /* Wrote 0xEDCC to register 0x10 of card 1 */
    {
        static const char call[] = "writeRegister16(common, 1, 0x10, 0xEDCC)";
        status = h->fc->writeRegister16(h->common, 1, 0x10, 0xEDCC);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 0xEDCC from register 0x10 of card 1 */
    {
        static const char call[] = "readRegister16(common, 1, 0x10, &value)";
        ViUInt16 value = 0;
        status = h->fc->readRegister16(h->common, 1, 0x10, &value);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_u16(call, 0xEDCC, value))
            goto done;
    }
    /* Wrote 0xFFFFEDCB to register 0x18 of card 1 */
    {
        static const char call[] = "writeRegister32(common, 0, 1, 0x18, 0xFFFFEDCB)";
        status = h->fc->writeRegister32(h->common, 0, 1, 0x18, 0xFFFFEDCB);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 0xFFFFEDCB from register 0x18 of card 1 */
    {
        static const char call[] = "readRegister32(common, 0, 1, 0x18, &value)";
        ViUInt32 value = 0;
        status = h->fc->readRegister32(h->common, 0, 1, 0x18, &value);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_u32(call, 0xFFFFEDCB, value))
            goto done;
    }
    /* Wrote 0xFFFFEDCA to register 0x20 of card 1 */
    {
        static const char call[] = "writeRegister32(common, 1, 1, 0x20, 0xFFFFEDCA)";
        status = h->fc->writeRegister32(h->common, 1, 1, 0x20, 0xFFFFEDCA);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 0xFFFFEDCA from register 0x20 of card 1 */
    {
        static const char call[] = "readRegister32(common, 1, 1, 0x20, &value)";
        ViUInt32 value = 0;
        status = h->fc->readRegister32(h->common, 1, 1, 0x20, &value);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_u32(call, 0xFFFFEDCA, value))
            goto done;
    }
    /* Wrote 0xFFFFFFFFFFFFEDC9 to register 0x28 of card 1 */
    {
        static const char call[] = "writeRegister64(common, 0, 1, 0x28, 0xFFFFFFFFFFFFEDC9ULL)";
        status = h->fc->writeRegister64(h->common, 0, 1, 0x28, 0xFFFFFFFFFFFFEDC9ULL);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 0xFFFFFFFFFFFFEDC9 from register 0x28 of card 1 */
    {
        static const char call[] = "readRegister64(common, 0, 1, 0x28, &value)";
        ViUInt64 value = 0;
        status = h->fc->readRegister64(h->common, 0, 1, 0x28, &value);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_u64(call, 0xFFFFFFFFFFFFEDC9ULL, value))
            goto done;
    }
    /* Wrote 0xFFFFFFFFFFFFEDC8 to register 0x30 of card 1 */
    {
        static const char call[] = "writeRegister64(common, 1, 1, 0x30, 0xFFFFFFFFFFFFEDC8ULL)";
        status = h->fc->writeRegister64(h->common, 1, 1, 0x30, 0xFFFFFFFFFFFFEDC8ULL);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 0xFFFFFFFFFFFFEDC8 from register 0x30 of card 1 */
    {
        static const char call[] = "readRegister64(common, 1, 1, 0x30, &value)";
        ViUInt64 value = 0;
        status = h->fc->readRegister64(h->common, 1, 1, 0x30, &value);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_u64(call, 0xFFFFFFFFFFFFEDC8ULL, value))
            goto done;
    }
    /* Wrote 4 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo16(common, 1, 0x1000, 4, elements)";
        static ViUInt16 elements[4] = {
            0x0, 0x1, 0x2, 0x3};
        status = h->fc->writeFifo16(h->common, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 4 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo16(common, 1, 0x1000, 4, elements)";
        static ViUInt16 elements[4];
        static ViUInt16 expected[4] = {
            0x0, 0x1, 0x2, 0x3};
        status = h->fc->readFifo16(h->common, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 16, expected, elements, 4ul))
            goto done;
    }
    /* Wrote 256 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo16(common, 1, 0x1000, 256, elements)";
        static ViUInt16 elements[256];
        if (!load_block(elements, 16, 256ul, 0ul, 0xC3245FA6C8A16B25ULL))
            goto done;
        status = h->fc->writeFifo16(h->common, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 256 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo16(common, 1, 0x1000, 256, elements)";
        static ViUInt16 elements[256];
        static ViUInt16 expected[256];
        if (!load_block(expected, 16, 256ul, 512ul, 0xC3245FA6C8A16B25ULL))
            goto done;
        status = h->fc->readFifo16(h->common, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 16, expected, elements, 256ul))
            goto done;
    }
    /* Wrote 4 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo32(common, 1, 1, 0x1000, 4, elements)";
        static ViUInt32 elements[4] = {
            0x10000, 0x30002, 0x50004, 0x70006};
        status = h->fc->writeFifo32(h->common, 1, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 4 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo32(common, 1, 1, 0x1000, 4, elements)";
        static ViUInt32 elements[4];
        static ViUInt32 expected[4] = {
            0x10000, 0x30002, 0x50004, 0x70006};
        status = h->fc->readFifo32(h->common, 1, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 32, expected, elements, 4ul))
            goto done;
    }
    /* Wrote 256 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo32(common, 1, 1, 0x1000, 256, elements)";
        static ViUInt32 elements[256];
        if (!load_block(elements, 32, 256ul, 1024ul, 0x392B300444278A25ULL))
            goto done;
        status = h->fc->writeFifo32(h->common, 1, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 256 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo32(common, 1, 1, 0x1000, 256, elements)";
        static ViUInt32 elements[256];
        static ViUInt32 expected[256];
        if (!load_block(expected, 32, 256ul, 2048ul, 0x392B300444278A25ULL))
            goto done;
        status = h->fc->readFifo32(h->common, 1, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 32, expected, elements, 256ul))
            goto done;
    }
    /* Wrote 4 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo64(common, 1, 1, 0x1000, 4, elements)";
        static ViUInt64 elements[4] = {
            0x3000200010000ULL, 0x7000600050004ULL, 0xB000A00090008ULL, 0xF000E000D000CULL};
        status = h->fc->writeFifo64(h->common, 1, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 4 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo64(common, 1, 1, 0x1000, 4, elements)";
        static ViUInt64 elements[4];
        static ViUInt64 expected[4] = {
            0x3000200010000ULL, 0x7000600050004ULL, 0xB000A00090008ULL, 0xF000E000D000CULL};
        status = h->fc->readFifo64(h->common, 1, 1, 0x1000, 4, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 64, expected, elements, 4ul))
            goto done;
    }
    /* Wrote 256 elements to FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "writeFifo64(common, 1, 1, 0x1000, 256, elements)";
        static ViUInt64 elements[256];
        if (!load_block(elements, 64, 256ul, 3072ul, 0xA572BF4726C0EE25ULL))
            goto done;
        status = h->fc->writeFifo64(h->common, 1, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Read 256 elements from FIFO port 0x1000 of card 1 */
    {
        static const char call[] = "readFifo64(common, 1, 1, 0x1000, 256, elements)";
        static ViUInt64 elements[256];
        static ViUInt64 expected[256];
        if (!load_block(expected, 64, 256ul, 5120ul, 0xA572BF4726C0EE25ULL))
            goto done;
        status = h->fc->readFifo64(h->common, 1, 1, 0x1000, 256, elements);
        if (!check_status(call, VI_SUCCESS, status) ||
            !check_block(call, 64, expected, elements, 256ul))
            goto done;
    }
    /* Read 8 elements from FIFO port 0x1000 of card 1, with a warning */
    {
        static const char call[] = "readFifo64(common, 1, 1, 0x1000, 8, elements)";
        static ViUInt64 elements[8];
        static ViUInt64 expected[8] = {
            0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0};
        status = h->fc->readFifo64(h->common, 1, 1, 0x1000, 8, elements);
        if (!check_status(call, KX4700_WARN_FIFO_SHORT, status) ||
            !check_block(call, 64, expected, elements, 8ul))
            goto done;
    }
    /* Reset card 1 */
    {
        static const char call[] = "resetCards(common, 0x1, 2)";
        status = h->fc->resetCards(h->common, 0x1, 2);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Reference set to -4.5000000 V */
    {
        static const char call[] = "setReference(common, -4.5)";
        status = h->vref->setReference(h->common, -4.5);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Wrote 0x5A5A to register 0x40 of cards 1 and 2 */
    {
        static const char call[] = "broadcastWrite(common, 0x3, 0x40, 0x5A5A)";
        status = h->fc->broadcastWrite(h->common, 0x3, 0x40, 0x5A5A);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Connected line 0 of group 0 to line 0 of group 9 */
    {
        static const char call[] = "connectLines(common, 0, 0, 9, 0, 1)";
        status = h->trg->connectLines(h->common, 0, 0, 9, 0, 1);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Installed the interrupt handler of line 0 of group 0 */
    {
        static const char call[] = "installHandler(common, vi, 0, 0, on_interrupt, &source)";
        static struct interrupt_source source = {0, 0};
        status = h->irq->installHandler(h->common, vi, 0, 0, on_interrupt, &source);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Asserted line 0 of group 0 */
    {
        static const char call[] = "driveLine(common, 0, 0, 1, 0, 0)";
        status = h->trg->driveLine(h->common, 0, 0, 1, 0, 0);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Deasserted line 0 of group 0 */
    {
        static const char call[] = "driveLine(common, 0, 0, 0, 0, 0)";
        status = h->trg->driveLine(h->common, 0, 0, 0, 0, 0);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Pulsed line 0 of group 0 */
    {
        static const char call[] = "driveLine(common, 0, 0, 2, 0, 0)";
        status = h->trg->driveLine(h->common, 0, 0, 2, 0, 0);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Interrupt from line 0 of group 0 */
    if (!wait_for_interrupts(1ul))
        goto done;
    /* Interrupt from line 0 of group 0 */
    if (!wait_for_interrupts(2ul))
        goto done;
    /* The monitor ran (6 reads). The lamps' last reading: Read the line states of group 0: sources 0x1, destinations 0x0 */
    /* Reading register 0x0 of card 3 failed */
    {
        static const char call[] = "readRegister16(common, 3, 0x0, &value)";
        ViUInt16 value = 0;
        status = h->fc->readRegister16(h->common, 3, 0x0, &value);
        if (!check_status(call, KX4700_ERROR_SLOT_EMPTY, status))
            goto done;
    }
    /* Removed the interrupt handler of line 0 of group 0 */
    {
        static const char call[] = "uninstallHandler(common, 0, 0)";
        status = h->irq->uninstallHandler(h->common, 0, 0);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }
    /* Motherboard reset */
    {
        static const char call[] = "resetMotherboard(common)";
        status = h->sys->resetMotherboard(h->common);
        if (!check_status(call, VI_SUCCESS, status))
            goto done;
    }

done:
    /* Closes what it opened. */
    if (vi != VI_NULL)
        kx4750_close(vi);
    viClose(rm);
    if (data_file)
        fclose(data_file);
    printf("%lu interrupts arrived\n", interrupts_arrived());
    if (cannot_run)
        return 2;
    if (!h)
        return 2;
    if (differences > 0) {
        printf("%lu difference%s\n", differences, differences == 1 ? "" : "s");
        return 1;
    }
    return 0;
}
