// Linked with the whole of one layer's library and the libraries below it: the link fails when
// the layer needs anything a higher layer defines.
int main()
{
    return 0;
}
